/*
 * Adds day rows to the ledger grid and keeps the last one worked out. A new row starts with a date
 * and a prompt text, and an edit in the NAV column then fills its other figures from the purchase
 * row and the row above. The grid holds all the data, so each step reads its input back from the
 * cells.
 */
#include "ui/DayRows.h"

#include "forms/MainWindowIds.h"
#include "ledger/DayRowFigures.h"
#include "ledger/LedgerLayout.h"
#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "ui/GlobalState.h"
#include "ui/LedgerCells.h"

namespace ui
{
    namespace
    {
        using namespace ledger;
        constexpr int DayRowHeight = 24;

        void computeLastRow(int last)
        {
            // Balance and cumulative profit build on the row above, while units and redemption
            // rate come from the purchase row, so that row must be filled before any day row is
            // computed.
            const int above = last - 1;
            const DayRowInput input{cellAmount(PurchaseRow, column::Units),
                                    cellAmount(PurchaseRow, column::RedemptionRate), cellAmount(last, column::Nav),
                                    cellAmount(above, column::Balance), cellAmount(above, column::CumulativeProfit)};
            const DayRowFigures figures = dayRowFigures(input);
            setCellText(last, column::Balance, figures.balance);
            setCellText(last, column::DayProfit, figures.dayProfit);
            setCellText(last, column::CumulativeProfit, figures.cumulativeProfit);
        }
    }

    const std::string &navPlaceholder()
    {
        return GBK("在此填入当日净值");
    }

    void OnAddNavRow()
    {
        const auto grid = forms::mainwindow::Grid;
        // The old row count is the index just past the end: with 5 rows the new one gets index 5,
        // and the count of 6 read afterwards gives last = 5.
        runtime::InsertRow(grid, std::string(), ledgerRowCount());
        const int last = ledgerRowCount() - 1;
        runtime::SetRowHeight(grid, last, DayRowHeight);
        setCellText(last, column::Date, todayDateText());
        setCellText(last, column::Nav, navPlaceholder());
        documentModified = 1;
    }

    void OnGridCellEdited()
    {
        documentModified = 1;
        const int last = ledgerRowCount() - 1;
        if (runtime::GetCursorColumn(forms::mainwindow::Grid) == column::Nav)
            computeLastRow(last);
        colourNavOfRow(last);
    }

    void colourNavOfRow(int row)
    {
        colourNavOfRowBelow(row, cellAmount(row - 1, column::Nav));
    }

    // Returning the NAV lets a caller walking down the grid pass it on as the next row's navAbove.
    double colourNavOfRowBelow(int row, double navAbove)
    {
        const double nav = cellAmount(row, column::Nav);
        runtime::SetTextColour(forms::mainwindow::Grid, row, column::Nav, row, column::Nav, navColour(nav, navAbove));
        return nav;
    }
}
