/*
 * Finds the Qt objects behind window and unit identifiers; each lookup starts at the loaded window
 * and gives null when there is none.
 */
#include "runtime/RuntimeQt.h"

#include "runtime/FormWindow.h"
#include "runtime/RuntimeState.h"
#include "runtime/ToolbarControl.h"

namespace runtime
{
    QWidget *windowWidget(WindowId window)
    {
        return loadedWindow(window);
    }

    QWidget *unitWidget(UnitRef unit)
    {
        FormWindow *w = loadedWindow(unit.window);
        if (!w)
            return nullptr;
        // Tested before the unit lookup, because the window's own unit stands for the window
        // widget itself.
        if (unit.unit == w->form().selfUnit)
            return w;
        const Unit *u = w->unit(unit.unit);
        return u ? u->widget : nullptr;
    }

    QAction *menuAction(WindowId window, UnitId item)
    {
        FormWindow *w = loadedWindow(window);
        return w ? w->menuAction(item) : nullptr;
    }

    QMenu *menuOf(WindowId window, UnitId title)
    {
        FormWindow *w = loadedWindow(window);
        return w ? w->menuOf(title) : nullptr;
    }

    QMenuBar *menuBarOf(WindowId window)
    {
        FormWindow *w = loadedWindow(window);
        return w ? w->menuBar() : nullptr;
    }

    QToolButton *toolbarButton(UnitRef toolbar, int entry)
    {
        // qobject_cast passes null through, so a missing widget and one of another class both end
        // as null.
        auto *t = qobject_cast<ToolbarControl *>(unitWidget(toolbar));
        return t ? t->button(entry) : nullptr;
    }
}
