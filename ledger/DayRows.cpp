/*
 * Appends day rows to the ledger and works out the figures of the last row once its NAV is typed.
 * OnAddNavRow leaves a placeholder in the NAV cell; OnGridCellEdited then computes balance, day's
 * profit and cumulative profit from the purchase row and the row above, and colours the NAV.
 */
#include "ledger/DayRows.h"

#include "forms/MainWindowIds.h"
#include "ledger/GlobalState.h"
#include "ledger/LedgerCells.h"
#include "ledger/LedgerGrid.h"
#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"

namespace ledger
{
    namespace
    {
        constexpr int DayRowHeight = 24;

        // The units × NAV product goes on at extended precision into the second multiplication,
        // and only the whole product is stored as a double, as the ledger has always computed it.
        double balanceOf(double units, double nav, double redemptionRate)
        {
            // Rates are percentages: 1000 units at NAV 1.2 with a rate of 1.5 keep 0.985 of 1200,
            // a balance of 1182.
            const double rate = redemptionRate / 100;
            const double kept = 1 - rate;
            const long double product = static_cast<long double>(units) * static_cast<long double>(nav);
            return static_cast<double>(product * static_cast<long double>(kept));
        }

        // The order of the three steps is fixed: each reads back the cell that the step before has
        // written, so the profits follow from the amounts as the grid shows them.
        void computeLastRow(int last)
        {
            // For the first day row, row 3, this is the purchase row itself.
            const int above = last - 1;
            const double units = CellAmount(PurchaseRow, column::Units);
            const double nav = CellAmount(last, column::Nav);
            const double rate = CellAmount(PurchaseRow, column::RedemptionRate);
            SetCellText(last, column::Balance, AmountText(balanceOf(units, nav, rate)));

            const double day = CellAmount(last, column::Balance) - CellAmount(above, column::Balance);
            SetCellText(last, column::DayProfit, AmountText(day));

            const double cumulative = CellAmount(last, column::DayProfit) + CellAmount(above, column::CumulativeProfit);
            SetCellText(last, column::CumulativeProfit, AmountText(cumulative));
        }
    }

    const std::string &NavPlaceholder()
    {
        // Does not begin with a number, so CellAmount reads an unfilled NAV as 0.
        return GBK("在此填入当日净值");
    }

    void OnAddNavRow()
    {
        const auto grid = forms::mainwindow::Grid;
        runtime::InsertRow(grid, std::string(), LedgerRowCount());
        // Counted again because the insertion raised the count: with 5 rows before, the new one is
        // row 5.
        const int last = LedgerRowCount() - 1;
        runtime::SetRowHeight(grid, last, DayRowHeight);
        SetCellText(last, column::Date, TodayDateText());
        SetCellText(last, column::Nav, NavPlaceholder());
        documentModified = 1;
    }

    void OnGridCellEdited()
    {
        documentModified = 1;
        const int last = LedgerRowCount() - 1;
        // Edits in other columns leave the figures alone but still mark the document and refresh
        // the colour.
        if (runtime::GetCursorColumn(forms::mainwindow::Grid) == column::Nav)
            computeLastRow(last);
        ColourNavOfRow(last);
    }

    void ColourNavOfRow(int row)
    {
        const double nav = CellAmount(row, column::Nav);
        const double above = CellAmount(row - 1, column::Nav);
        runtime::SetTextColour(forms::mainwindow::Grid, row, column::Nav, row, column::Nav, NavColour(nav, above));
    }
}
