/*
 * Moves a confirmed purchase from its registration window into the purchase row of the ledger
 * grid. The row is made first, then the title and the fund's identity are set, the typed texts are
 * copied, and the computed cells follow in the order they depend on each other: units, balance,
 * profits. Only then are the record commands enabled and the registration window destroyed.
 */
#include "ledger/PurchaseRow.h"

#include <string>

#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "ledger/GlobalState.h"
#include "ledger/LedgerCells.h"
#include "ledger/LedgerGrid.h"
#include "ledger/NumberRules.h"
#include "ledger/RecordCommands.h"
#include "runtime/Runtime.h"

namespace ledger
{
    namespace
    {
        namespace pw = forms::purchasewindow;

        std::string boxText(runtime::UnitRef box)
        {
            return runtime::ReadTextProperty(box, runtime::prop::Text);
        }
    }

    void OnPurchaseConfirmed()
    {
        // The count is one more than the row's index, so the row is there before its cells are
        // written.
        runtime::WriteUnitProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount, PurchaseRow + 1);
        ApplyHeaderGeometry();

        const std::string name = boxText(pw::NameBox);
        const std::string code = boxText(pw::CodeBox);
        const std::string type = boxText(pw::TypeCombo);
        SetCellText(TitleRow, TitleColumn, ComposeTitle(name, code, type));
        setFundIdentity(name, code, type);

        SetCellText(PurchaseRow, column::Date, boxText(pw::DateBox));
        SetCellText(PurchaseRow, column::Amount, boxText(pw::AmountBox));
        SetCellText(PurchaseRow, column::SubscriptionRate, boxText(pw::SubscriptionBox));
        SetCellText(PurchaseRow, column::RedemptionRate, boxText(pw::RedemptionBox));
        SetCellText(PurchaseRow, column::Nav, boxText(pw::NavBox));

        const double amount = ToNumber(boxText(pw::AmountBox));
        const double fee = ToNumber(boxText(pw::SubscriptionBox));
        const double nav = ToNumber(boxText(pw::NavBox));
        // Amount 1000 with fee 1.5 leaves 985; at nav 1.25 that buys 788 units.
        const double units = (amount - (amount * fee) / 100) / nav;
        SetCellText(PurchaseRow, column::Units, AmountText(units));

        // The balance starts from the units as written, rounded, not from the quotient above.
        const double writtenUnits = CellAmount(PurchaseRow, column::Units);
        const double writtenNav = CellAmount(PurchaseRow, column::Nav);
        const double redemption = ToNumber(boxText(pw::RedemptionBox));
        // 788 units at 1.25 are worth 985; a redemption rate of 1 leaves 975.15.
        const double balance = (writtenUnits * writtenNav) * (1 - redemption / 100);
        SetCellText(PurchaseRow, column::Balance, AmountText(balance));

        // The day's and the cumulative profit or loss each read the two written cells again.
        const auto profitText = [] {
            return AmountText(CellAmount(PurchaseRow, column::Balance) - CellAmount(PurchaseRow, column::Amount));
        };
        SetCellText(PurchaseRow, column::DayProfit, profitText());
        SetCellText(PurchaseRow, column::CumulativeProfit, profitText());

        EnableRecordCommands();
        // This comes last because the boxes read above belong to this window.
        runtime::DestroyWindowOrUnit(pw::Window);
    }
}
