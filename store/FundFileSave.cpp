/*
 * Writes the grid's fund into its file, one record for each row from the purchase row on. The
 * records go into a replacement file that takes the target's place only after every write and the
 * close have succeeded. Modes 1 and 2 of the shared save mode ask for a path first, while other
 * modes reuse the stored one. Success sets the mode to 0; a failed write brings back the earlier
 * mode and path and tells the user.
 */
#include "store/FundFile.h"

#include <string>
#include <vector>

#include "forms/MainWindowIds.h"
#include "ledger/GlobalState.h"
#include "ledger/LedgerGrid.h"
#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "runtime/TextOps.h"
#include "store/Database.h"
#include "store/FundRecordFields.h"
#include "store/ReplacementFile.h"

namespace store
{
    namespace
    {
        namespace mw = forms::mainwindow;
        using runtime::prop::ProgressPosition;

        const std::string &saveAlias()
        {
            return GBK("新建文件");
        }

        struct FundIdentity
        {
            std::string name;
            std::string code;
            std::string type;
        };

        // Only for a title the program did not compose. A code of any length between the
        // brackets survives a save and an open; without a ")" after the first "(" the fixed
        // six-byte code is taken as before.
        FundIdentity parseTitle(const std::string &title)
        {
            using namespace runtime;
            const int open = FindSubText(title, "(");
            const int close = FindSubText(title, ")");
            FundIdentity identity;
            identity.name = LeftText(title, open - 1);
            // Searched again from behind the "(", since a name may hold an earlier ")". In
            // "A)B(12)C" the first ")" is at 2, but the code ends at the one at 7.
            const int closeAfterOpen = open > 0 ? FindSubText(title, ")", open + 1) : -1;
            if (closeAfterOpen > 0)
            {
                identity.code = MiddleText(title, open + 1, closeAfterOpen - open - 1);
                identity.type = RightText(title, TextLength(title) - closeAfterOpen);
            }
            else
            {
                identity.code = MiddleText(title, open + 1, 6);
                identity.type = RightText(title, TextLength(title) - close);
            }
            return identity;
        }

        // Names and types often hold brackets, so the values that composed the title shown are
        // written as they were; the title is taken apart only when the program did not compose it.
        FundIdentity identityOf(const std::string &title)
        {
            // All three values must be set before they are read. The comparison also notices a
            // title edited in the grid, which is then parsed. Parsing alone would split
            // "Fund(A)(000001)Stock" into the name "Fund", the code "A" and the type
            // "(000001)Stock".
            if (ledger::fundName && ledger::fundCode && ledger::fundType
                && ledger::ComposeTitle(*ledger::fundName, *ledger::fundCode, *ledger::fundType) == title)
                return {*ledger::fundName, *ledger::fundCode, *ledger::fundType};
            return parseTitle(title);
        }

        // The Open dialog lists "*.dat" only; a title holding "." would otherwise keep the dialog
        // from adding the extension, and the fund could not be found again.
        std::string proposedFileName(const std::string &title)
        {
            return title.find('.') == std::string::npos ? title : title + ".dat";
        }

        // Fills the type and, where the shape gives one, the length into the shared definitions;
        // the names are left as they are. It has to run before fundFieldList, which copies these
        // definitions for a new file.
        void defineFundFields()
        {
            for (int i = 0; i < ledger::FundFieldCount; ++i)
            {
                FieldInf &def = *ledger::fundFieldDefs[i];
                def.type = FundRecordShape[i].type;
                if (FundRecordShape[i].maxLength > 0)
                    def.maxLength = FundRecordShape[i].maxLength;
            }
        }

        std::vector<FieldInf> fundFieldList()
        {
            std::vector<FieldInf> fields;
            for (int i = 0; i < ledger::FundFieldCount; ++i)
                fields.push_back(*ledger::fundFieldDefs[i]);
            return fields;
        }

        void showProgressBar()
        {
            // Set back to 0 before the bar is shown, so that the end position of an earlier save
            // does not appear.
            runtime::WriteUnitProperty(mw::ProgressBar, ProgressPosition, 0);
            runtime::WriteUnitProperty(mw::ProgressBar, runtime::prop::Visible, true);
            const int width = runtime::ReadIntProperty(mw::Self, runtime::prop::Width);
            const int height = runtime::ReadIntProperty(mw::Self, runtime::prop::Height);
            runtime::WriteUnitProperty(mw::ProgressBar, runtime::prop::Top, static_cast<int>(height / 2.0));
            // A window 800 wide puts the left edge at 400 - 150 = 250.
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

        std::string cellText(int row, int column)
        {
            return runtime::textOf(runtime::GetCellData(mw::Grid, row, column));
        }

        // Appends a record and fills its 13 fields; the first failure skips the remaining writes.
        // Name, code and type are repeated in each record, which lets the open take them from the
        // first one.
        bool writeRecord(const FundIdentity &identity, int row)
        {
            if (!AppendBlankRecord())
                return false;
            bool written = WriteField(1, identity.name) && WriteField(2, identity.code) && WriteField(3, identity.type)
                && WriteField(4, cellText(row, ledger::column::Date))
                && WriteField(13, cellText(row, ledger::column::Remark));
            // Columns 1 to 8 go to fields 5 to 12 as numbers, between the date in field 4 and the
            // remark in field 13.
            for (int column = 1; written && column <= 8; ++column)
                written = WriteField(column + 4, ledger::ToNumber(cellText(row, column)));
            return written;
        }

        void reportNotSaved(const std::string &path)
        {
            // A plain Save before any file was chosen or opened has no file to name.
            const std::string text = path.empty()
                ? GBK("基金没有保存：还没有选择基金文件。请用“另存为”选择一个文件。")
                : GBK("基金没有保存：文件“") + path + GBK("”未能写入。\n")
                    + GBK("请检查磁盘空间和文件夹的写入权限，然后再保存一次。");
            runtime::ShowMessageBox(text, runtime::msgbox::Ok | runtime::msgbox::IconExclamation, GBK("保存"));
        }
    }

    void OnFileSave()
    {
        SaveFundFile();
    }

    void OnFileSaveAs()
    {
        // SaveFundFile sets the mode to 0 only on success. After a cancelled dialog or a failed
        // write it is still 2, so the next plain Save shows the dialog again.
        ledger::saveMode = 2;
        SaveFundFile();
    }

    bool SaveFundFile()
    {
        // A save that does not happen leaves the fund where it was, so the next Save asks again.
        const std::int32_t saveModeBefore = ledger::saveMode;
        const std::string filePathBefore = ledger::currentFilePathText();

        CloseAllDatabases();
        showProgressBar();
        // Rows for one step of the bar, cut to a whole number: a grid of 1002 rows gives 10. Below
        // 102 rows it gives 0, and then each row moves the bar.
        const int progressStep =
            static_cast<int>((runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount) - 2) / 100.0);

        bool createAnew = false;
        if (ledger::saveMode == 1 || ledger::saveMode == 2)
        {
            const std::string dataFolder = ledger::appDirectoryText() + runtime::PathSeparator + "databases"
                + runtime::PathSeparator;
            runtime::WriteUnitProperty(mw::SaveDialog, runtime::prop::DialogInitialFolder, dataFolder);
            runtime::WriteUnitProperty(mw::SaveDialog, runtime::prop::DialogFileName,
                                       proposedFileName(cellText(ledger::TitleRow, ledger::TitleColumn)));
            if (runtime::ShowCommonDialog(mw::SaveDialog) != 1)
            {
                // Nothing but the progress bar needs undoing at this point: the path is not
                // changed yet and no replacement file exists.
                hideProgressBar();
                return false;
            }
            ledger::setCurrentFilePath(runtime::ReadTextProperty(mw::SaveDialog, runtime::prop::DialogFileName));
            defineFundFields();
            // A file that exists already keeps its own header, even when it was chosen in the
            // dialog. A plain Save leaves this false and so relies on the header of the stored
            // file.
            createAnew = !runtime::FileExists(ledger::currentFilePathText());
        }

        const FundIdentity identity = identityOf(cellText(ledger::TitleRow, ledger::TitleColumn));

        // The records go into a file beside the fund file, which takes its place only when complete.
        ReplacementFile replacement(ledger::currentFilePathText());
        // Each step runs only if the one before it succeeded. ClearDatabase comes last, before the
        // first record is appended to the opened replacement.
        bool saved = createAnew ? replacement.create(fundFieldList()) : replacement.copyTargetHeader();
        saved = saved && OpenDatabase(replacement.path(), saveAlias()) && SetCurrentDatabase(saveAlias())
            && ClearDatabase();

        const int rowCount = runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount);
        int rowCounter = 0;
        for (int row = ledger::PurchaseRow; row < rowCount; ++row)
        {
            // After a failed record no further one is written, but the loop runs on so that the
            // bar still moves to its end.
            saved = saved && writeRecord(identity, row);
            if (++rowCounter >= progressStep)
            {
                advanceProgressBar();
                rowCounter = 0;
            }
        }

        hideProgressBar();
        // Closed even after a failure, and before commit, so that the file is no longer open here
        // when it takes the target's place. A failed close prevents the commit.
        const bool closed = CloseDatabase(saveAlias());
        saved = saved && closed && replacement.commit();
        ledger::saveMode = 0;
        if (!saved)
        {
            replacement.discard();
            ledger::saveMode = saveModeBefore;
            if (ledger::currentFilePathText() != filePathBefore)
                ledger::setCurrentFilePath(filePathBefore);
            // The message takes the path from replacement, because the stored path may just have
            // been set back to the earlier file.
            reportNotSaved(replacement.targetPath());
        }
        return saved;
    }
}
