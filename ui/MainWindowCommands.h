#pragma once

#include <string>

namespace ui
{
    void OnMainWindowResized();
    void OnToolbarButtonClicked(int entryIndex);
    void OnViewFundNavPage();
    // The outside fund company's NAV page.
    const std::string &fundNavPageAddress();
}
