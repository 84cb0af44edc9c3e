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
    // Ends every open in-place edit as Enter ends it: the text is stored and the cell-edited event
    // raised with the cursor still on the edited cell. Runs before every command and question, so
    // that no command finds an edit open.
    void endOpenCellEdits();
    // The row-count property of a grid: -1 when there is no such grid; a count <= 0 is refused.
    int gridRowCount(UnitRef unit);
    bool setGridRowCount(UnitRef unit, int rows);
}
