#pragma once

#include <array>

#include "runtime/Runtime.h"

// The main window's toolbar: which command each entry runs, and which menu item runs it too.
namespace ui
{
    struct ToolbarCommand
    {
        int entry; // toolbar entry index
        runtime::UnitId menuItem;
        void (*run)();
        // One of the seven record commands, available only while a fund is shown.
        bool recordCommand;
    };

    const std::array<ToolbarCommand, 12> &toolbarCommands();
}
