/*
 * Gives a fixed answer to each grid call, ignores the arguments and changes nothing. Calls that
 * report success give false, and calls that ask for a row or column give -1.
 */
#include "runtime/Runtime.h"

namespace runtime
{
    bool MergeCells(UnitRef, int, int, int, int) { return false; }
    bool SetRowHeight(UnitRef, int, int) { return false; }
    bool SetColumnWidth(UnitRef, int, int) { return false; }
    bool SetAlignment(UnitRef, int, int, int, int, int) { return false; }
    bool SetWordWrap(UnitRef, int, int, int, int, bool) { return false; }
    bool SetFontHeight(UnitRef, int, int, int, int, int) { return false; }
    bool SetTextColour(UnitRef, int, int, int, int, std::uint32_t) { return false; }
    bool SetCellData(UnitRef, int, int, int, const std::string &) { return false; }
    // The false becomes a bool inside the Value, which stands for a cell that does not exist; an
    // empty cell would be std::monostate, and textOf gives the empty text for both.
    Value GetCellData(UnitRef, int, int) { return false; }
    bool InsertRow(UnitRef, const std::string &, int) { return false; }
    bool DeleteRow(UnitRef, int) { return false; }
    int GetCursorRow(UnitRef) { return -1; }
    int GetCursorColumn(UnitRef) { return -1; }
    bool SetCursorCell(UnitRef, int, int) { return false; }
    int GetSelectionFirstRow(UnitRef) { return -1; }
    int GetSelectionLastRow(UnitRef) { return -1; }
    bool SelectAllCells(UnitRef) { return false; }
    bool CopySelection(UnitRef) { return false; }
    bool PasteClipboard(UnitRef) { return false; }
}
