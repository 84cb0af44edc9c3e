#pragma once

#include "runtime/Runtime.h"

class QAction;
class QString;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

// The Qt side of the runtime, for tests and for the controls built on it.
namespace runtime
{
    // InitializeRuntime with the forms of another folder (every *.json in it), for tests of the
    // runtime itself; forms read before are dropped. Must not run while a window is loaded.
    void InitializeRuntimeFromFolder(const QString &folder, const HandlerTable &handlers);

    // The top-level widget of a loaded window; null when it is not loaded.
    QWidget *windowWidget(WindowId window);
    // The widget of a unit (the window itself for its own unit); null for a unit without one
    // (a common dialog, a menu item) or one that is not loaded.
    QWidget *unitWidget(UnitRef unit);
    QAction *menuAction(WindowId window, UnitId item);
    // The menu opened by a menu-bar title (also shown by PopupMenu).
    QMenu *menuOf(WindowId window, UnitId title);
    QMenuBar *menuBarOf(WindowId window);
    // The button of a toolbar entry; null for a separator.
    QToolButton *toolbarButton(UnitRef toolbar, int entry);
    // Destroys every loaded window at once, without may-close events (test tear-down).
    void DestroyAllWindows();
}
