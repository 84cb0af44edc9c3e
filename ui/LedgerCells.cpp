/*
 * Gives access to the main window's grid by row and column, so that callers deal in strings and
 * doubles instead of the runtime's cell values. Every write stores text, and cellAmount turns a
 * cell back into a number when one is needed.
 */
#include "ui/LedgerCells.h"

#include "forms/MainWindowIds.h"
#include "ledger/NumberRules.h"
#include "runtime/Runtime.h"

namespace ui
{
    int ledgerRowCount()
    {
        return runtime::ReadIntProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount);
    }

    std::string cellText(int row, int column)
    {
        return runtime::textOf(runtime::GetCellData(forms::mainwindow::Grid, row, column));
    }

    double cellAmount(int row, int column)
    {
        return ledger::ToNumber(runtime::GetCellData(forms::mainwindow::Grid, row, column));
    }

    void setCellText(int row, int column, const std::string &text)
    {
        runtime::SetCellData(forms::mainwindow::Grid, row, column, runtime::cellkind::Text, text);
    }
}
