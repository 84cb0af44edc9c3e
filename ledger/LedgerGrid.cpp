/*
 * Lays out the ledger grid when the main window is created and supplies the field names and title
 * texts it shows. OnMainWindowCreated first names the field records, then merges and formats the
 * two header rows, fills in captions and title, and last records the program directory and makes
 * the data folder in it. The field records must exist before it runs.
 */
#include "ledger/LedgerGrid.h"

#include <array>

#include "forms/MainWindowIds.h"
#include "ledger/GlobalState.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"

namespace ledger
{
    namespace
    {
        constexpr runtime::UnitRef Grid = forms::mainwindow::Grid;
        constexpr int Centre = 2;
        constexpr int TitleFontHeight = 24;
        constexpr std::uint32_t TitleColour = 0xE03058;

        const std::array<std::string, FundFieldCount + 1> &fieldNames()
        {
            // The empty first entry lets a field number serve directly as the index.
            static const std::array<std::string, FundFieldCount + 1> names{
                std::string(),      GBK("基金名称"), GBK("基金代码"), GBK("基金类型"), GBK("日期"),
                GBK("购买金额"), GBK("申购费率"), GBK("费率"),     GBK("基金数量"), GBK("当日净值"),
                GBK("余额"),     GBK("当日盈亏"), GBK("盈亏累计"), GBK("备注"),
            };
            return names;
        }

        // Fields 4, 13 and 5..12 are the captions of columns 0, 9 and 1..8.
        constexpr int FirstAmountField = 5;
        constexpr int DateField = 4;
        constexpr int RemarkField = 13;
    }

    const std::string &FundFieldName(int field)
    {
        static const std::string none;
        // Keeps index 0 and numbers past 13 away from the array; both yield the empty text.
        if (field < 1 || field > FundFieldCount)
            return none;
        return fieldNames()[static_cast<std::size_t>(field)];
    }

    const std::string &TitlePlaceholder()
    {
        static const std::string placeholder = FundFieldName(1) + "(" + FundFieldName(2) + ")";
        return placeholder;
    }

    std::string ComposeTitle(const std::string &name, const std::string &code, const std::string &type)
    {
        return name + "(" + code + ")" + type;
    }

    void ApplyHeaderGeometry()
    {
        runtime::SetRowHeight(Grid, 0, 42);
        runtime::SetRowHeight(Grid, 1, 60);
        runtime::SetColumnWidth(Grid, column::Date, 145);
    }

    // Must run after InitGlobals, since the first loop writes through the records in
    // fundFieldDefs.
    void OnMainWindowCreated()
    {
        using namespace runtime;
        for (int k = 1; k <= FundFieldCount; ++k)
            fundFieldDefs[k - 1]->name = FundFieldName(k);

        // Date and remark each span both header rows; the title takes columns 1 to 8 of row 0,
        // which leaves row 1 free for the amount captions.
        MergeCells(Grid, 0, column::Date, 1, column::Date);
        MergeCells(Grid, TitleRow, TitleColumn, TitleRow, column::CumulativeProfit);
        MergeCells(Grid, 0, column::Remark, 1, column::Remark);
        ApplyHeaderGeometry();
        SetAlignment(Grid, 0, 0, HeaderRows - 1, ColumnCount - 1, Centre);
        SetWordWrap(Grid, 0, 0, HeaderRows - 1, ColumnCount - 1, true);

        SetCellData(Grid, 0, column::Date, 1, FundFieldName(DateField));
        // Column 1 takes field 5 and column 8 takes field 5 + 8 - 1 = 12.
        for (int c = column::Amount; c <= column::CumulativeProfit; ++c)
            SetCellData(Grid, 1, c, 1, FundFieldName(FirstAmountField + c - column::Amount));
        SetCellData(Grid, 0, column::Remark, 1, FundFieldName(RemarkField));

        // An empty cell and a text are both acceptable as a title; a value of another type ends in
        // the runtime error.
        const Value title = GetCellData(Grid, TitleRow, TitleColumn);
        if (!isText(title) && !std::holds_alternative<std::monostate>(title))
            FatalRuntimeError(5, GBK("数据或数组类型不匹配"));
        // A title that is already there is kept; the placeholder only fills an empty cell.
        if (textOf(title).empty())
            SetCellData(Grid, TitleRow, TitleColumn, 1, TitlePlaceholder());
        SetFontHeight(Grid, TitleRow, TitleColumn, TitleRow, TitleColumn, TitleFontHeight);
        SetTextColour(Grid, TitleRow, TitleColumn, TitleRow, TitleColumn, TitleColour);

        // Must come before the folder path is built, because appDirectoryText reads what is stored
        // here.
        setAppDirectory(GetProgramDirectory());
        const std::string dataFolder = appDirectoryText() + PathSeparator + "databases";
        // Created only when missing, so later starts find the existing folder.
        if (!FileExists(dataFolder))
            CreateFolder(dataFolder);
    }
}
