#pragma once

namespace ledger
{
    void OnAddNavRow();
    void OnGridCellEdited();
    // Colours the NAV cell of row against the row above (red unless it fell by more than the threshold).
    void ColourNavOfRow(int row);
}
