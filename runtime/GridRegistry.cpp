/*
 * Keeps a map from window and unit to grid view and answers lookups, focus, edit and row-count
 * requests through it. The map holds QPointers, so a destroyed grid reads as null even while its
 * entry remains.
 */
#include "runtime/GridRegistry.h"

#include <map>
#include <utility>
#include <vector>

#include <QPointer>

#include "runtime/GridView.h"

namespace runtime
{
    namespace
    {
        using Key = std::pair<WindowId, UnitId>;

        std::map<Key, QPointer<GridView>> &grids()
        {
            // Built on first use, so registration does not depend on the order in which static
            // objects are constructed.
            static std::map<Key, QPointer<GridView>> map;
            return map;
        }
    }

    void registerGrid(UnitRef unit, GridView *grid)
    {
        // Registering a unit again replaces its earlier grid.
        grids()[{unit.window, unit.unit}] = grid;
    }

    void unregisterGrid(UnitRef unit)
    {
        grids().erase({unit.window, unit.unit});
    }

    GridView *gridOf(UnitRef unit)
    {
        const auto it = grids().find({unit.window, unit.unit});
        return it == grids().end() ? nullptr : it->second.data();
    }

    bool focusGrid(UnitRef unit)
    {
        // Ending the edit runs the cell-edited handler, which may delete the grid, hence the
        // second check. The result stays true, because the grid was found.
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
        for (const auto &[key, grid] : grids())
            if (grid && grid->isEditing())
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
        // Row offsets and scroll ranges are stale after the change until refresh marks them.
        grid->refresh();
        return ok;
    }
}
