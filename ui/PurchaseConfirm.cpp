/*
 * Turns the entries of the purchase window into the first data row of a fund. The grid is cut back
 * to its header and that row, the title and identity are set, and the typed texts and the figures
 * derived from them go into the cells. Day rows added later build on these cells.
 */
#include "ui/PurchaseConfirm.h"

#include <string>

#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "ledger/FundTitle.h"
#include "ledger/LedgerLayout.h"
#include "ledger/PurchaseFigures.h"
#include "runtime/Runtime.h"
#include "ui/GlobalState.h"
#include "ui/LedgerCells.h"
#include "ui/LedgerGrid.h"
#include "ui/RecordCommands.h"

namespace ui
{
    namespace
    {
        using namespace ledger;
        namespace pw = forms::purchasewindow;

        std::string boxText(runtime::UnitRef box)
        {
            return runtime::ReadTextProperty(box, runtime::prop::Text);
        }
    }

    void OnPurchaseConfirmed()
    {
        // Leaves PurchaseRow as the last row, so day rows of a fund shown before are dropped.
        runtime::WriteUnitProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount, PurchaseRow + 1);
        applyHeaderGeometry();

        const FundIdentity identity{boxText(pw::NameBox), boxText(pw::CodeBox), boxText(pw::TypeCombo)};
        setCellText(TitleRow, TitleColumn, composeTitle(identity));
        setFundIdentity(identity);

        // Holds the box texts as typed: the same strings go into the cells and into
        // purchaseFigures, so the row shows exactly what was computed from.
        const PurchaseEntry entry{boxText(pw::AmountBox), boxText(pw::SubscriptionBox), boxText(pw::RedemptionBox),
                                  boxText(pw::NavBox)};
        setCellText(PurchaseRow, column::Date, boxText(pw::DateBox));
        setCellText(PurchaseRow, column::Amount, entry.amount);
        setCellText(PurchaseRow, column::SubscriptionRate, entry.subscriptionRate);
        setCellText(PurchaseRow, column::RedemptionRate, entry.redemptionRate);
        setCellText(PurchaseRow, column::Nav, entry.nav);

        const PurchaseFigures figures = purchaseFigures(entry);
        // The first day row reads units from here, and also balance and cumulative profit, since
        // this is the row above it.
        setCellText(PurchaseRow, column::Units, figures.units);
        setCellText(PurchaseRow, column::Balance, figures.balance);
        setCellText(PurchaseRow, column::DayProfit, figures.dayProfit);
        setCellText(PurchaseRow, column::CumulativeProfit, figures.cumulativeProfit);

        EnableRecordCommands();
        // Comes last because every boxText call above reads from a control of this window.
        runtime::DestroyWindowOrUnit(pw::Window);
    }
}
