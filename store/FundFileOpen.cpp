/*
 * Lets the user choose a fund file and fills the grid and the ledger's shared state from its
 * records. The file must open as a database and pass a check of its field types before the stored
 * path, title or cells are changed. Fields 1 to 3 of the first record give the title, and fields 4
 * to 13 of each record fill one grid row. Reading works on the current record of the current
 * database, so selecting, moving and reading must keep their order.
 */
#include "store/FundFile.h"

#include <string>
#include <variant>
#include <vector>

#include "forms/MainWindowIds.h"
#include "ledger/DayRows.h"
#include "ledger/GlobalState.h"
#include "ledger/LedgerGrid.h"
#include "ledger/NumberRules.h"
#include "ledger/RecordCommands.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/FundRecordFields.h"

namespace store
{
    namespace
    {
        namespace mw = forms::mainwindow;

        const std::string &openAlias()
        {
            return GBK("打开文件");
        }

        // The open composes the title from texts and fills ten columns by field number, so a file
        // whose first thirteen fields are of other types is not a fund file. The facility's code
        // for why not, 0 for a fund file.
        int foreignFields(const std::vector<FieldInf> &fields)
        {
            if (fields.size() < FundRecordShape.size())
                return DatabaseError::NoSuchField;
            // Only the leading fields are compared, and by type alone; further fields or other
            // names do not make a file foreign.
            for (std::size_t i = 0; i < FundRecordShape.size(); ++i)
            {
                if (fields[i].type != FundRecordShape[i].type)
                    return DatabaseError::BadFieldType;
            }
            return DatabaseError::None;
        }

        void reportNotOpened(const std::string &path, int error)
        {
            runtime::ShowMessageBox(GBK("基金没有打开：文件“") + path + GBK("”不能作为基金文件打开。\n")
                                        + DatabaseErrorText(error),
                                    runtime::msgbox::Ok | runtime::msgbox::IconExclamation, GBK("打开"));
        }

        // Turns the held alternative into text through the matching ToText overload. A value that
        // is no int, double or string gives the empty text.
        std::string textOfField(const FieldValue &value)
        {
            if (const auto *i = std::get_if<int>(&value))
                return ledger::ToText(*i);
            if (const auto *d = std::get_if<double>(&value))
                return ledger::ToText(*d);
            if (const auto *s = std::get_if<std::string>(&value))
                return ledger::ToText(*s);
            return {};
        }

        std::string textField(int field)
        {
            return textOfField(ReadField(field));
        }
    }

    void OpenFundFile()
    {
        runtime::WriteUnitProperty(mw::OpenDialog, runtime::prop::DialogInitialFolder,
                                   ledger::appDirectoryText() + runtime::PathSeparator + "databases");
        if (runtime::ShowCommonDialog(mw::OpenDialog) != 1)
            return;
        const std::string path = runtime::ReadTextProperty(mw::OpenDialog, runtime::prop::DialogFileName);

        // Comes after the dialog, so that cancelling leaves the open databases alone.
        CloseAllDatabases();
        if (!OpenDatabase(path, openAlias()))
        {
            reportNotOpened(path, LastDatabaseError());
            return;
        }
        if (const int error = foreignFields(CurrentDatabaseFields()))
        {
            CloseDatabase(openAlias());
            reportNotOpened(path, error);
            return;
        }
        // Set only once the file is accepted; otherwise a later plain Save would write to a file
        // that was refused.
        ledger::setCurrentFilePath(path);

        SetCurrentDatabase(openAlias());
        GoToFirstRecord();
        const int recordCount = GetRecordCount();

        // The grid gets its size before cells are set, one row for each record below the header
        // rows.
        runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, recordCount + ledger::HeaderRows);
        ledger::ApplyHeaderGeometry();

        const std::string name = textField(1);
        const std::string code = textField(2);
        const std::string type = textField(3);
        runtime::SetCellData(mw::Grid, ledger::TitleRow, ledger::TitleColumn, 1, ledger::ComposeTitle(name, code, type));
        ledger::setFundIdentity(name, code, type);

        for (int i = 1; i <= recordCount; ++i)
        {
            // Record 1 goes to row 2, and field 4 to column 0 up to field 13 to column 9.
            // writeRecord in the save uses the same field order, so the two must change together.
            const int row = i + 1;
            for (int field = 4; field <= 13; ++field)
                runtime::SetCellData(mw::Grid, row, field - 4, 1, textField(field));
            SkipRecords(1);
        }

        const int rowCount = runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount);
        for (int row = ledger::PurchaseRow; row < rowCount; ++row)
            ledger::ColourNavOfRow(row);

        // Mode 0 makes the next Save write to this path without showing the dialog.
        ledger::saveMode = 0;
        runtime::SetCursorCell(mw::Grid, rowCount - 1, ledger::column::Date);
        ledger::EnableRecordCommands();
    }
}
