/*
 * Keeps no registration, so gridOf gives null for any unit.
 */
#include "runtime/GridRegistry.h"

namespace runtime
{
    void registerGrid(UnitRef, GridView *) {}
    void unregisterGrid(UnitRef) {}
    GridView *gridOf(UnitRef) { return nullptr; }
}
