/*
 * Toolbar state, pop-up menu and keyboard focus calls, each of which turns window and unit
 * identifiers into a live widget and passes the request on to it. The lookup is repeated on every
 * call, so a window that is not loaded gives false, -1 or no effect.
 */
#include <QCursor>
#include <QMenu>

#include "runtime/FormWindow.h"
#include "runtime/GridUnits.h"
#include "runtime/RuntimeState.h"
#include "runtime/ToolbarControl.h"

namespace runtime
{
    namespace
    {
        ToolbarControl *toolbarOf(UnitRef toolbar)
        {
            FormWindow *w = loadedWindow(toolbar.window);
            Unit *unit = w ? w->unit(toolbar.unit) : nullptr;
            return unit ? qobject_cast<ToolbarControl *>(unit->widget) : nullptr;
        }
    }

    bool AddButtonState(UnitRef toolbar, int entryIndex, int bits)
    {
        ToolbarControl *t = toolbarOf(toolbar);
        return t && t->addState(entryIndex, bits);
    }

    bool RemoveButtonState(UnitRef toolbar, int entryIndex, int bits)
    {
        ToolbarControl *t = toolbarOf(toolbar);
        return t && t->removeState(entryIndex, bits);
    }

    int GetButtonState(UnitRef toolbar, int entryIndex)
    {
        ToolbarControl *t = toolbarOf(toolbar);
        // State bits combine to 0 or more, so -1 stands apart as the answer for a missing toolbar.
        return t ? t->state(entryIndex) : -1;
    }

    void PopupMenu(WindowId window, UnitId menuTitle)
    {
        FormWindow *w = loadedWindow(window);
        QMenu *menu = w ? w->menuOf(menuTitle) : nullptr;
        // exec runs a nested event loop until the menu closes, so handlers can run before this
        // returns.
        if (menu)
            menu->exec(QCursor::pos() + QPoint(3, 3));
    }

    bool SetUnitFocus(UnitRef unit)
    {
        FormWindow *w = loadedWindow(unit.window);
        if (!w)
            return false;
        if (unit.unit == w->form().selfUnit)
        {
            w->activateWindow();
            w->setFocus();
            return true;
        }
        Unit *u = w->unit(unit.unit);
        if (!u || !u->widget)
            return false;
        // When focusGrid declines, the grid gets plain widget focus below.
        if (u->design->kind == ControlKind::Grid && focusGrid(unit))
            return true;
        u->widget->setFocus();
        return true;
    }
}
