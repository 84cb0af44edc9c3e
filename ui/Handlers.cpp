#include "ui/Handlers.h"

#include "ledger/DayRows.h"
#include "ledger/LedgerGrid.h"
#include "ledger/PurchaseRow.h"
#include "store/FundFile.h"
#include "ui/ClosePrompt.h"
#include "ui/GridEditCommands.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindowCommands.h"
#include "ui/PurchaseWindow.h"

namespace ui
{
    runtime::HandlerTable SystemHandlers()
    {
        using runtime::bindHandler;
        return {
            {"OnMainWindowCreated", bindHandler(&ledger::OnMainWindowCreated)},
            {"OnMainWindowResized", bindHandler(&OnMainWindowResized)},
            {"ConfirmCloseMainWindow", bindHandler(&ConfirmCloseMainWindow)},
            {"OnToolbarButtonClicked", bindHandler(&OnToolbarButtonClicked)},
            {"OnGridCellEdited", bindHandler(&ledger::OnGridCellEdited)},
            {"OnGridContextMenu", bindHandler(&OnGridContextMenu)},
            {"OnFileNew", bindHandler(&OnFileNew)},
            {"OpenFundFile", bindHandler(&store::OpenFundFile)},
            {"OnFileSave", bindHandler(&store::OnFileSave)},
            {"OnFileSaveAs", bindHandler(&store::OnFileSaveAs)},
            {"OnFileExit", bindHandler(&OnFileExit)},
            {"OnAddNavRow", bindHandler(&ledger::OnAddNavRow)},
            {"OnDeleteRows", bindHandler(&OnDeleteRows)},
            {"OnEditCopy", bindHandler(&OnEditCopy)},
            {"OnEditPaste", bindHandler(&OnEditPaste)},
            {"OnEditSelectAll", bindHandler(&OnEditSelectAll)},
            {"OnHelpInstructions", bindHandler(&OnHelpInstructions)},
            {"OnViewFundNavPage", bindHandler(&OnViewFundNavPage)},
            {"OnPurchaseWindowCreated", bindHandler(&OnPurchaseWindowCreated)},
            {"OnSubscriptionRateSpin", bindHandler(&OnSubscriptionRateSpin)},
            {"OnRedemptionRateSpin", bindHandler(&OnRedemptionRateSpin)},
            {"OnPurchaseConfirmed", bindHandler(&ledger::OnPurchaseConfirmed)},
        };
    }
}
