#pragma once

#include "runtime/Runtime.h"

namespace runtime
{
    class GridView;

    // The grid controls of the loaded windows, found through their windows' units.
    GridView *gridOf(UnitRef unit); // null when there is no such grid

    // For SetUnitFocus on a grid: ends an open in-place edit (its text stored, the cell-edited
    // event raised), then gives the grid the keyboard focus. False when there is no such grid.
    bool focusGrid(UnitRef unit);
    // The row-count property of a grid: -1 when there is no such grid; a count <= 0 is refused.
    int gridRowCount(UnitRef unit);
    bool setGridRowCount(UnitRef unit, int rows);
}
