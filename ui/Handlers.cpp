/*
 * Builds the table through which forms reach the program's commands. Each entry pairs a name with
 * a function defined elsewhere in ui, and bindHandler wraps functions of differing signatures into
 * one table type. Session-end requests do not pass through here, as they arrive by a Qt signal
 * connected in connectSessionEnd.
 */
#include "ui/Handlers.h"

#include "ui/ClosePrompt.h"
#include "ui/DayRows.h"
#include "ui/GridEditCommands.h"
#include "ui/HelpWindow.h"
#include "ui/LedgerGrid.h"
#include "ui/MainWindowCommands.h"
#include "ui/OpenCommand.h"
#include "ui/PurchaseConfirm.h"
#include "ui/PurchaseWindow.h"
#include "ui/SaveCommands.h"

namespace ui
{
    runtime::HandlerTable systemHandlers()
    {
        using runtime::bindHandler;
        // The string is the name a form binds, so renaming a function must leave it alone unless
        // the form changes too. Signatures matter as well: ConfirmCloseMainWindow answers false to
        // keep the window, while OnFileExit runs the same prompt and drops the answer.
        return {
            {"OnMainWindowCreated", bindHandler(&OnMainWindowCreated)},
            {"OnMainWindowResized", bindHandler(&OnMainWindowResized)},
            {"ConfirmCloseMainWindow", bindHandler(&ConfirmCloseMainWindow)},
            {"OnToolbarButtonClicked", bindHandler(&OnToolbarButtonClicked)},
            {"OnGridCellEdited", bindHandler(&OnGridCellEdited)},
            {"OnGridContextMenu", bindHandler(&OnGridContextMenu)},
            {"OnFileNew", bindHandler(&OnFileNew)},
            {"OpenFundFile", bindHandler(&OpenFundFile)},
            {"OnFileSave", bindHandler(&OnFileSave)},
            {"OnFileSaveAs", bindHandler(&OnFileSaveAs)},
            {"OnFileExit", bindHandler(&OnFileExit)},
            {"OnAddNavRow", bindHandler(&OnAddNavRow)},
            {"OnDeleteRows", bindHandler(&OnDeleteRows)},
            {"OnEditCopy", bindHandler(&OnEditCopy)},
            {"OnEditPaste", bindHandler(&OnEditPaste)},
            {"OnEditSelectAll", bindHandler(&OnEditSelectAll)},
            {"OnHelpInstructions", bindHandler(&OnHelpInstructions)},
            {"OnViewFundNavPage", bindHandler(&OnViewFundNavPage)},
            {"OnPurchaseWindowCreated", bindHandler(&OnPurchaseWindowCreated)},
            {"OnSubscriptionRateSpin", bindHandler(&OnSubscriptionRateSpin)},
            {"OnRedemptionRateSpin", bindHandler(&OnRedemptionRateSpin)},
            {"OnPurchaseConfirmed", bindHandler(&OnPurchaseConfirmed)},
        };
    }
}
