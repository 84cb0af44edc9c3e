#include "runtime/PropertyHooks.h"

// Until the grid control is built, its properties read as none and refuse writes.
namespace runtime
{
    Value readGridRowCount(UnitRef)
    {
        return {};
    }

    bool writeGridRowCount(UnitRef, int)
    {
        return false;
    }

    bool focusGrid(UnitRef)
    {
        return false;
    }
}
