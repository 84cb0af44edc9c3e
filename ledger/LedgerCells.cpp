/*
 * Binds the runtime's cell calls to the main window's grid, so that ledger computations pass only
 * row and column; amounts are parsed from cell contents by ToNumber on each read, and nothing is
 * cached.
 */
#include "ledger/LedgerCells.h"

#include "forms/MainWindowIds.h"
#include "ledger/NumberRules.h"
#include "runtime/Runtime.h"

namespace ledger
{
    namespace
    {
        constexpr int PlainContent = 1;
    }

    int LedgerRowCount()
    {
        return runtime::ReadIntProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount);
    }

    double CellAmount(int row, int column)
    {
        return ToNumber(runtime::GetCellData(forms::mainwindow::Grid, row, column));
    }

    void SetCellText(int row, int column, const std::string &text)
    {
        runtime::SetCellData(forms::mainwindow::Grid, row, column, PlainContent, text);
    }
}
