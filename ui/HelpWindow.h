/*
 * Declares the handler that opens the help window.
 */
#pragma once

namespace ui
{
    void OnHelpInstructions();
}
