#pragma once

#include <string>

// Reading and writing the cells of the ledger grid of the main window.
namespace ui
{
    int ledgerRowCount();
    // The cell's text; an empty cell and one that does not exist give the empty text.
    std::string cellText(int row, int column);
    // The amount of a cell's text; an empty cell and one that does not exist read as 0.
    double cellAmount(int row, int column);
    void setCellText(int row, int column, const std::string &text);
}
