#pragma once

#include <string>

namespace ui
{
    void OnAddNavRow();
    void OnGridCellEdited();
    // Colours the NAV cell of row against the row above (red unless it fell by more than the threshold).
    void colourNavOfRow(int row);
    // The same with the NAV of the row above already read; gives the row's own NAV.
    double colourNavOfRowBelow(int row, double navAbove);
    // What a new day row shows in its NAV cell until the user types the day's NAV.
    const std::string &navPlaceholder();
}
