#pragma once

#include <optional>

namespace ui
{
    // May-close handler of the main window: false keeps the window.
    std::optional<bool> ConfirmCloseMainWindow();
    void OnFileExit();
}
