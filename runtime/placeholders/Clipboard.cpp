/*
 * Drops any text given to it and reports no clipboard text.
 */
#include "runtime/Runtime.h"

namespace runtime
{
    void SetClipboardText(const std::string &) {}
    std::optional<std::string> GetClipboardText() { return std::nullopt; }
}
