/*
 * Opens the help window when the user asks for the instructions.
 */
#include "ui/HelpWindow.h"

#include <optional>

#include "forms/HelpWindowIds.h"
#include "runtime/Runtime.h"

namespace ui
{
    void OnHelpInstructions()
    {
        runtime::LoadWindow(forms::helpwindow::Window, std::nullopt, true);
    }
}
