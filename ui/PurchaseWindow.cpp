/*
 * Starts a new fund and serves the window in which its purchase is entered. OnFileNew cuts the
 * grid down to its header and disables the record commands before it loads the window; they are
 * enabled again when the purchase is confirmed or a fund is opened. The spin handlers change a
 * rate through the text in its box, which is the only place the rate is held.
 */
#include "ui/PurchaseWindow.h"

#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "ledger/LedgerLayout.h"
#include "ledger/NumberRules.h"
#include "runtime/Runtime.h"
#include "ui/GlobalState.h"
#include "ui/LedgerGrid.h"
#include "ui/RecordCommands.h"

namespace ui
{
    namespace
    {
        namespace pw = forms::purchasewindow;

        // Every press starts again from the shown text, so the error of 0.1 never builds up.
        void stepRateBox(runtime::UnitRef box, int step)
        {
            // One step is a tenth: with 1.5 in the box, a step of 1 gives 1.6 and a step of -1
            // gives 1.4.
            double value = ledger::ToNumber(runtime::ReadTextProperty(box, runtime::prop::Text));
            value = value + static_cast<double>(step) / 10.0;
            runtime::WriteUnitProperty(box, runtime::prop::Text, ledger::ToText(value));
        }
    }

    void OnFileNew()
    {
        saveMode = savemode::NewFund;
        runtime::WriteUnitProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount, ledger::HeaderRows);
        applyHeaderGeometry();
        DisableRecordCommands();
        runtime::LoadWindow(pw::Window, std::nullopt, true);
    }

    void OnPurchaseWindowCreated()
    {
        runtime::WriteUnitProperty(pw::DateBox, runtime::prop::Text, ledger::todayDateText());
        runtime::WriteUnitProperty(pw::TypeCombo, runtime::prop::ComboSelection, 0);
    }

    void OnSubscriptionRateSpin(int step)
    {
        stepRateBox(pw::SubscriptionBox, step);
    }

    void OnRedemptionRateSpin(int step)
    {
        stepRateBox(pw::RedemptionBox, step);
    }
}
