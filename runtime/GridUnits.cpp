/*
 * Finds a grid through the loaded window that owns it and serves focus, edit and row-count
 * requests on it. No table of grids is kept here, so a lookup follows the loaded windows as they
 * are at that moment.
 */
#include "runtime/GridUnits.h"

#include <vector>

#include <QPointer>

#include "runtime/FormWindow.h"
#include "runtime/GridView.h"
#include "runtime/RuntimeState.h"

namespace runtime
{
    GridView *gridOf(UnitRef unit)
    {
        FormWindow *window = loadedWindow(unit.window);
        return window ? window->grid(unit.unit) : nullptr;
    }

    bool focusGrid(UnitRef unit)
    {
        QPointer<GridView> grid = gridOf(unit);
        if (!grid)
            return false;
        grid->endEdit();
        if (grid)
            grid->setFocus(Qt::OtherFocusReason);
        return true;
    }

    void endOpenCellEdits()
    {
        // A cell-edited handler may change the set of grids.
        std::vector<QPointer<GridView>> open;
        // Collects first and ends the edits afterwards: a handler that changes the windows or
        // grids would otherwise disturb the loops. The QPointers turn null for grids deleted by an
        // earlier handler.
        for (const auto &[id, window] : runtimeState().loaded)
            for (GridView *grid : window->grids())
                if (grid->isEditing())
                    open.push_back(grid);
        for (const QPointer<GridView> &grid : open)
            if (grid)
                grid->endEdit();
    }

    int gridRowCount(UnitRef unit)
    {
        const GridView *grid = gridOf(unit);
        return grid ? grid->model().rowCount() : -1;
    }

    bool setGridRowCount(UnitRef unit, int rows)
    {
        GridView *grid = gridOf(unit);
        if (!grid)
            return false;
        const bool ok = grid->model().setRowCount(rows);
        grid->refresh();
        return ok;
    }
}
