#include "ui/GridEditCommands.h"

#include <string>

#include "forms/MainWindowIds.h"
#include "ledger/LedgerLayout.h"
#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "ui/GlobalState.h"

namespace
{
    using forms::mainwindow::Grid;

    bool askYesNo(const std::string &prompt)
    {
        return runtime::ShowMessageBox(prompt, runtime::msgbox::YesNo) == runtime::msgbox::AnswerYes;
    }

    void deleteSelectedRange(int first, int last)
    {
        const auto count = static_cast<int>(static_cast<double>(last) - first + 1.0);
        const std::string prompt = GBK("   要删除第 ") + ledger::ToText(first) + GBK("  —  ") + ledger::ToText(last)
            + GBK(" 行的记录吗？  ");
        if (!askYesNo(prompt))
            return;
        for (int i = 0; i < count; ++i)
            runtime::DeleteRow(Grid, first);
        ui::documentModified = 1;
    }

    void deleteCursorRow()
    {
        const int row = runtime::GetCursorRow(Grid);
        // Without a cursor cell in a data row there is no date to name and no row to delete.
        if (row < ledger::HeaderRows || row >= runtime::ReadIntProperty(Grid, runtime::prop::GridRowCount))
            return;
        const std::string date = runtime::textOf(runtime::GetCellData(Grid, row, ledger::column::Date));
        if (!askYesNo(GBK("   要删除") + date + GBK("的记录吗？  ")))
            return;
        runtime::DeleteRow(Grid, runtime::GetCursorRow(Grid));
        ui::documentModified = 1;
    }
}

namespace ui
{
    // Row numbers are integers, but the commands compute with them in double, as the ledger's
    // numbers have always been doubles: so the range test keeps its 1e-7 tolerance, a count is cut
    // toward zero, and rows far apart cannot overflow an int.
    void OnDeleteRows()
    {
        const int last = runtime::GetSelectionLastRow(Grid);
        const int first = runtime::GetSelectionFirstRow(Grid);
        if (static_cast<double>(last) - static_cast<double>(first) > 1e-7)
            deleteSelectedRange(first, last);
        else
            deleteCursorRow();
    }

    void OnEditCopy()
    {
        runtime::CopySelection(Grid);
    }

    void OnEditPaste()
    {
        runtime::PasteClipboard(Grid);
        ui::documentModified = 1;
    }

    void OnEditSelectAll()
    {
        runtime::SelectAllCells(Grid);
    }

    // No answer, so that the press goes on to the grid.
    void OnGridContextMenu(int, int, int)
    {
        runtime::PopupMenu(forms::mainwindow::Window, forms::mainwindow::menu::EditTitle);
    }
}
