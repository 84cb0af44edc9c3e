#include "ui/MainWindowCommands.h"

namespace ui
{
    void OnMainWindowResized() {}
    void OnToolbarButtonClicked(int) {}
    void OnViewFundNavPage() {}
    const std::string &FundNavPageAddress() { static const std::string s; return s; }
}
