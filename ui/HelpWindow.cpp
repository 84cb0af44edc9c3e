#include "ui/HelpWindow.h"

namespace ui
{
    void OnHelpInstructions() {}
}
