#pragma once

#include "runtime/Runtime.h"

// Properties that the grid control keeps itself.
namespace runtime
{
    Value readGridRowCount(UnitRef grid);
    bool writeGridRowCount(UnitRef grid, int rows);
    // Gives the grid the focus; an in-place edit ends first.
    bool focusGrid(UnitRef grid);
}
