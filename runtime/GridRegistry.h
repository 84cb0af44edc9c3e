#pragma once

#include "runtime/Runtime.h"

namespace runtime
{
    class GridView;

    // The grid controls of the loaded windows, so that grid operations find them by unit.
    void registerGrid(UnitRef unit, GridView *grid);
    void unregisterGrid(UnitRef unit);
    GridView *gridOf(UnitRef unit); // null when there is no such grid
}
