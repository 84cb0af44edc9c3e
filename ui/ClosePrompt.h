#pragma once

#include <optional>

namespace ui
{
    // May-close handler of the main window: false keeps the window.
    std::optional<bool> ConfirmCloseMainWindow();
    void OnFileExit();
    // The answer to a log-off or shutdown request: true when it must be refused.
    bool refusesSessionEnd(bool interactionAllowed);
    // Lets the desktop's log-off and shutdown requests reach the close prompt.
    void connectSessionEnd();
}
