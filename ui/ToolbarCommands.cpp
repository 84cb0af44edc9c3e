/*
 * Builds one constant table that pairs toolbar entries with menu items and the handler for each
 * pair, so callers can look up a command from either side instead of keeping their own lists.
 */
#include "ui/ToolbarCommands.h"

#include "forms/MainWindowIds.h"
#include "ui/ClosePrompt.h"
#include "ui/DayRows.h"
#include "ui/GridEditCommands.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindowCommands.h"
#include "ui/OpenCommand.h"
#include "ui/PurchaseWindow.h"
#include "ui/SaveCommands.h"

namespace ui
{
    const std::array<ToolbarCommand, 12> &toolbarCommands()
    {
        namespace button = forms::mainwindow::button;
        namespace menu = forms::mainwindow::menu;
        // Built on the first call and shared afterwards. The count must match the rows: an extra
        // row fails to compile, but a missing one leaves a zeroed last element whose run is null.
        static const std::array<ToolbarCommand, 12> commands{{
            {button::New, menu::New, &OnFileNew, false},
            {button::Open, menu::Open, &OpenFundFile, false},
            {button::Save, menu::Save, &OnFileSave, true},
            {button::SaveAs, menu::SaveAs, &OnFileSaveAs, true},
            {button::Add, menu::AddRecord, &OnAddNavRow, true},
            {button::Delete, menu::DeleteRecord, &OnDeleteRows, true},
            {button::Copy, menu::Copy, &OnEditCopy, true},
            {button::Paste, menu::Paste, &OnEditPaste, true},
            {button::SelectAll, menu::SelectAll, &OnEditSelectAll, true},
            {button::Help, menu::Instructions, &OnHelpInstructions, false},
            {button::FundNav, menu::FundNavPage, &OnViewFundNavPage, false},
            {button::Exit, menu::Exit, &OnFileExit, false},
        }};
        // The reference stays valid after return because the table is static.
        return commands;
    }
}
