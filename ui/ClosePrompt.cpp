#include "ui/ClosePrompt.h"

namespace ui
{
    std::optional<bool> ConfirmCloseMainWindow() { return std::nullopt; }
    void OnFileExit() {}
}
