/*
 * Loads a chosen fund file into the ledger grid and makes it the current file. The records are
 * read in full before any shared state or grid cell changes, so a cancelled dialog or a failed
 * read leaves the fund on display as it was. After that the grid is sized, filled and coloured, in
 * that order.
 */
#include "ui/OpenCommand.h"

#include <string>

#include "forms/MainWindowIds.h"
#include "ledger/FundTitle.h"
#include "ledger/LedgerLayout.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "store/Database.h"
#include "store/FundRecordFile.h"
#include "ui/DayRows.h"
#include "ui/GlobalState.h"
#include "ui/LedgerCells.h"
#include "ui/LedgerGrid.h"
#include "ui/RecordCommands.h"

namespace ui
{
    namespace
    {
        namespace mw = forms::mainwindow;

        void reportNotOpened(const std::string &path, int error)
        {
            runtime::ShowMessageBox(GBK("基金没有打开：文件“") + path + GBK("”不能作为基金文件打开。\n")
                                        + store::DatabaseErrorText(error),
                                    runtime::msgbox::Ok | runtime::msgbox::IconExclamation, GBK("打开"));
        }
    }

    void OpenFundFile()
    {
        runtime::WriteUnitProperty(mw::OpenDialog, runtime::prop::DialogInitialFolder,
                                   appDirectoryText() + runtime::PathSeparator + "databases");
        if (runtime::ShowCommonDialog(mw::OpenDialog) != 1)
            return;
        const std::string path = runtime::ReadTextProperty(mw::OpenDialog, runtime::prop::DialogFileName);

        const store::OpenedFund fund = store::openFundRecords(path);
        if (fund.error != 0)
        {
            reportNotOpened(path, fund.error);
            return;
        }
        // Set only after a successful read, because the next Save writes to this path.
        setCurrentFilePath(path);

        const int recordCount = static_cast<int>(fund.rows.size());
        runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, recordCount + ledger::HeaderRows);
        applyHeaderGeometry();

        // Title and kept identity come from the same values, so a later save finds that they match
        // and writes name, code and type without taking the title apart.
        setCellText(ledger::TitleRow, ledger::TitleColumn, ledger::composeTitle(fund.identity));
        setFundIdentity(fund.identity);

        // The callback's row index counts from the start of the block: i = 0 is the first record
        // and lands in PurchaseRow. It hands out references into fund.rows.
        runtime::SetCellTexts(mw::Grid, ledger::PurchaseRow, 0, recordCount, ledger::ColumnCount,
                              [&fund](int i, int column) -> const std::string & {
                                  return fund.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)];
                              });

        const int rowCount = ledgerRowCount();
        // Each call returns its row's NAV as the one above the next row, so no cell is read twice.
        double navAbove = cellAmount(ledger::PurchaseRow - 1, ledger::column::Nav);
        for (int row = ledger::PurchaseRow; row < rowCount; ++row)
            navAbove = colourNavOfRowBelow(row, navAbove);

        // Replaces a mode left by New or Save As, so that the next Save writes to the opened file
        // without asking for a name.
        saveMode = savemode::ToCurrentFile;
        runtime::SetCursorCell(mw::Grid, rowCount - 1, ledger::column::Date);
        EnableRecordCommands();
    }
}
