#pragma once

#include <string>

// Reading and writing the cells of the ledger grid of the main window, as the ledger computations do.
namespace ledger
{
    int LedgerRowCount();
    // The amount of a cell's text; an empty cell and one that does not exist read as 0.
    double CellAmount(int row, int column);
    void SetCellText(int row, int column, const std::string &text);
}
