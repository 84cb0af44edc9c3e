#include "ui/SaveCommands.h"

#include <cstring>
#include <string>
#include <vector>

#include "forms/MainWindowIds.h"
#include "ledger/FundFields.h"
#include "ledger/FundTitle.h"
#include "ledger/LedgerLayout.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "store/Database.h"
#include "store/FundRecordFile.h"
#include "ui/GlobalState.h"
#include "ui/LedgerCells.h"

namespace ui
{
    namespace
    {
        namespace mw = forms::mainwindow;
        using runtime::prop::ProgressPosition;

        // Names and types often hold brackets, so the values that composed the title shown are
        // written as they were; the title is taken apart only when the program did not compose it.
        ledger::FundIdentity identityOf(const std::string &title)
        {
            // Composing the title again is the test of whether the kept values still belong to it;
            // once the cell's text differs, they no longer describe what the user sees.
            const std::optional<ledger::FundIdentity> kept = fundIdentity();
            if (kept && ledger::composeTitle(*kept) == title)
                return *kept;
            return ledger::parseTitle(title);
        }

        // The Open dialog lists "*.dat" only; a title holding "." would otherwise keep the dialog
        // from adding the extension, and the fund could not be found again.
        std::string proposedFileName(const std::string &title)
        {
            // A title "Fund 1.5" is proposed as "Fund 1.5.dat", while "Fund A" goes in unchanged.
            return title.find('.') == std::string::npos ? title : title + ".dat";
        }

        // Fills in types and lengths only, as the names were set when the main window was created.
        // A field whose maxLength is not above 0 keeps the length already in its record.
        void defineFundFields()
        {
            for (int k = 1; k <= ledger::FundFieldCount; ++k)
            {
                store::FieldInf &def = *fundFieldDefs[k - 1];
                def.type = store::fieldTypeOf(ledger::fundField(k).kind);
                if (ledger::fundField(k).maxLength > 0)
                    def.maxLength = ledger::fundField(k).maxLength;
            }
        }

        std::vector<store::FieldInf> fundFieldList()
        {
            std::vector<store::FieldInf> fields;
            for (int k = 0; k < ledger::FundFieldCount; ++k)
                fields.push_back(*fundFieldDefs[k]);
            return fields;
        }

        std::vector<store::FundRecordTexts> ledgerRows()
        {
            std::vector<store::FundRecordTexts> rows;
            const int rowCount = ledgerRowCount();
            rows.reserve(rowCount > ledger::PurchaseRow ? static_cast<std::size_t>(rowCount - ledger::PurchaseRow) : 0);
            for (int row = ledger::PurchaseRow; row < rowCount; ++row)
            {
                store::FundRecordTexts &texts = rows.emplace_back();
                for (int column = 0; column < ledger::ColumnCount; ++column)
                    texts[static_cast<std::size_t>(column)] = cellText(row, column);
            }
            return rows;
        }

        // Placed from the window's present size, so it is worked out anew for each save: at a
        // width of 800, Left is 400 - 150 = 250.
        void showProgressBar()
        {
            runtime::WriteUnitProperty(mw::ProgressBar, ProgressPosition, 0);
            runtime::WriteUnitProperty(mw::ProgressBar, runtime::prop::Visible, true);
            const int width = runtime::ReadIntProperty(mw::Self, runtime::prop::Width);
            const int height = runtime::ReadIntProperty(mw::Self, runtime::prop::Height);
            runtime::WriteUnitProperty(mw::ProgressBar, runtime::prop::Top, static_cast<int>(height / 2.0));
            runtime::WriteUnitProperty(mw::ProgressBar, runtime::prop::Left, static_cast<int>(width / 2.0 - 150.0));
        }

        void hideProgressBar()
        {
            runtime::WriteUnitProperty(mw::ProgressBar, runtime::prop::Visible, false);
        }

        void advanceProgressBar()
        {
            runtime::WriteUnitProperty(mw::ProgressBar, ProgressPosition,
                                       runtime::ReadIntProperty(mw::ProgressBar, ProgressPosition) + 1);
        }

        // The system's text for a failed call, or the facility's for a file it refuses.
        std::string reasonText(const store::SaveFailure &failure)
        {
            if (failure.systemError != 0)
                return runtime::gbkFromUtf8(std::strerror(failure.systemError));
            return store::DatabaseErrorText(failure.databaseError);
        }

        void reportNotSaved(const store::FundSaveResult &result)
        {
            std::string text = GBK("基金没有保存：文件“") + result.file + GBK("”未能写入。\n");
            const std::string reason = reasonText(result.failure);
            if (!reason.empty())
                text += reason + "\n";
            text += GBK("请检查磁盘空间和文件夹的写入权限，然后再保存一次。");
            runtime::ShowMessageBox(text, runtime::msgbox::Ok | runtime::msgbox::IconExclamation, GBK("保存"));
        }

        // An edit left open has been ended before the command; this takes the keyboard to the grid
        // and leaves it without a selection, and without a cursor when it stood in column 0.
        void focusTheGrid()
        {
            runtime::SetCursorCell(mw::Grid, runtime::GetCursorRow(mw::Grid), runtime::GetCursorColumn(mw::Grid) - 1);
            runtime::SetUnitFocus(mw::Grid);
            runtime::SetCursorCell(mw::Grid, runtime::GetCursorRow(mw::Grid), runtime::GetCursorColumn(mw::Grid) + 1);
        }
    }

    void OnFileSave()
    {
        // The result can be dropped because SaveFundFile reports a failed write itself.
        SaveFundFile();
    }

    void OnFileSaveAs()
    {
        saveMode = savemode::UnderAnotherName;
        SaveFundFile();
    }

    bool SaveFundFile()
    {
        // A save that does not happen leaves the fund where it was, so the next Save asks again.
        const std::int32_t saveModeBefore = saveMode;
        const std::string filePathBefore = currentFilePathText();

        store::CloseAllDatabases();
        showProgressBar();
        const int progressStep = static_cast<int>((ledgerRowCount() - 2) / 100.0);

        bool createAnew = false;
        // With no file chosen or opened yet there is nothing to write into: ask as Save As does.
        if (saveMode == savemode::NewFund || saveMode == savemode::UnderAnotherName || currentFilePathText().empty())
        {
            const std::string dataFolder = appDirectoryText() + runtime::PathSeparator + "databases"
                + runtime::PathSeparator;
            runtime::WriteUnitProperty(mw::SaveDialog, runtime::prop::DialogInitialFolder, dataFolder);
            runtime::WriteUnitProperty(mw::SaveDialog, runtime::prop::DialogFileName,
                                       proposedFileName(cellText(ledger::TitleRow, ledger::TitleColumn)));
            if (runtime::ShowCommonDialog(mw::SaveDialog) != 1)
            {
                hideProgressBar();
                return false;
            }
            setCurrentFilePath(runtime::ReadTextProperty(mw::SaveDialog, runtime::prop::DialogFileName));
            defineFundFields();
            createAnew = !runtime::FileExists(currentFilePathText());
        }
        focusTheGrid();

        const ledger::FundIdentity identity = identityOf(cellText(ledger::TitleRow, ledger::TitleColumn));
        int rowCounter = 0;
        const auto rowWritten = [&] {
            if (++rowCounter >= progressStep)
            {
                advanceProgressBar();
                rowCounter = 0;
            }
        };
        const store::FundSaveProgress progress{rowWritten, &hideProgressBar};
        const store::FundSaveResult result = store::saveFundRecords(currentFilePathText(), createAnew, fundFieldList(),
                                                                    identity, ledgerRows(), progress);
        saveMode = savemode::ToCurrentFile;
        if (!result.saved)
        {
            saveMode = saveModeBefore;
            if (currentFilePathText() != filePathBefore)
                setCurrentFilePath(filePathBefore);
            reportNotSaved(result);
        }
        return result.saved;
    }
}
