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
        // whose first thirteen fields are of other types is not a fund file.
        bool holdsFundRecords(const std::vector<FieldInf> &fields)
        {
            if (fields.size() < FundRecordShape.size())
                return false;
            for (std::size_t i = 0; i < FundRecordShape.size(); ++i)
            {
                if (fields[i].type != FundRecordShape[i].type)
                    return false;
            }
            return true;
        }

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

        CloseAllDatabases();
        if (!OpenDatabase(path, openAlias()))
            return;
        if (!holdsFundRecords(CurrentDatabaseFields()))
        {
            CloseDatabase(openAlias());
            return;
        }
        ledger::setCurrentFilePath(path);

        SetCurrentDatabase(openAlias());
        GoToFirstRecord();
        const int recordCount = GetRecordCount();

        runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, recordCount + ledger::HeaderRows);
        ledger::ApplyHeaderGeometry();

        runtime::SetCellData(mw::Grid, ledger::TitleRow, ledger::TitleColumn, 1,
                             ledger::ComposeTitle(textField(1), textField(2), textField(3)));

        for (int i = 1; i <= recordCount; ++i)
        {
            const int row = i + 1;
            for (int field = 4; field <= 13; ++field)
                runtime::SetCellData(mw::Grid, row, field - 4, 1, textField(field));
            SkipRecords(1);
        }

        const int rowCount = runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount);
        for (int row = ledger::PurchaseRow; row < rowCount; ++row)
            ledger::ColourNavOfRow(row);

        ledger::saveMode = 0;
        runtime::SetCursorCell(mw::Grid, rowCount - 1, ledger::column::Date);
        ledger::EnableRecordCommands();
    }
}
