#include "ledger/DayRows.h"

namespace ledger
{
    void OnAddNavRow() {}
    void OnGridCellEdited() {}
    void ColourNavOfRow(int) {}
}
