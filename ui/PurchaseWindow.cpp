#include "ui/PurchaseWindow.h"

#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "ledger/GlobalState.h"
#include "ledger/LedgerGrid.h"
#include "ledger/NumberRules.h"
#include "ledger/RecordCommands.h"
#include "runtime/Runtime.h"

namespace ui
{
    namespace
    {
        namespace pw = forms::purchasewindow;

        // Every press starts again from the shown text, so the error of 0.1 never builds up.
        void stepRateBox(runtime::UnitRef box, int step)
        {
            double value = ledger::ToNumber(runtime::ReadTextProperty(box, runtime::prop::Text));
            value = value + static_cast<double>(step) / 10.0;
            runtime::WriteUnitProperty(box, runtime::prop::Text, ledger::ToText(value));
        }
    }

    void OnFileNew()
    {
        ledger::saveMode = 1;
        runtime::WriteUnitProperty(forms::mainwindow::Grid, runtime::prop::GridRowCount, ledger::HeaderRows);
        ledger::ApplyHeaderGeometry();
        ledger::DisableRecordCommands();
        runtime::LoadWindow(pw::Window, std::nullopt, true);
    }

    void OnPurchaseWindowCreated()
    {
        runtime::WriteUnitProperty(pw::DateBox, runtime::prop::Text, ledger::TodayDateText());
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
