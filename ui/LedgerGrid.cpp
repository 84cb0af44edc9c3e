/*
 * Prepares the main window's grid when the window is created: merged header cells, captions and
 * the title, and after them the program directory with its databases folder. The field names
 * stored here in fundFieldDefs are copied later by the save code. New, Open and the purchase
 * confirmation call applyHeaderGeometry again after they set the row count.
 */
#include "ui/LedgerGrid.h"

#include "forms/MainWindowIds.h"
#include "ledger/FundFields.h"
#include "ledger/FundTitle.h"
#include "ledger/LedgerLayout.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "ui/GlobalState.h"

namespace ui
{
    namespace
    {
        using namespace ledger;
        constexpr runtime::UnitRef Grid = forms::mainwindow::Grid;
        constexpr int TitleFontHeight = 24;
        constexpr std::uint32_t TitleColour = 0xE03058;
    }

    void applyHeaderGeometry()
    {
        runtime::SetRowHeight(Grid, 0, 42);
        runtime::SetRowHeight(Grid, 1, 60);
        runtime::SetColumnWidth(Grid, column::Date, 145);
    }

    void OnMainWindowCreated()
    {
        using namespace runtime;
        // Fields count from 1 and the records from 0, so field 1 is fundFieldDefs[0]. The records
        // must already exist when this handler runs.
        for (int k = 1; k <= FundFieldCount; ++k)
            fundFieldDefs[k - 1]->name = fundFieldName(k);

        MergeCells(Grid, 0, column::Date, 1, column::Date);
        MergeCells(Grid, TitleRow, TitleColumn, TitleRow, column::CumulativeProfit);
        MergeCells(Grid, 0, column::Remark, 1, column::Remark);
        applyHeaderGeometry();
        SetAlignment(Grid, 0, 0, HeaderRows - 1, ColumnCount - 1, cellalign::Centre);
        SetWordWrap(Grid, 0, 0, HeaderRows - 1, ColumnCount - 1, true);

        // The captions are the field names: row 0 for the columns over both header rows, row 1 else.
        for (int k = 1; k <= FundFieldCount; ++k)
        {
            const int c = fundField(k).column;
            // A field without a grid column has no header cell to receive a caption.
            if (c == NoColumn)
                continue;
            const bool spansBothRows = c == column::Date || c == column::Remark;
            SetCellData(Grid, spansBothRows ? 0 : 1, c, cellkind::Text, fundFieldName(k));
        }

        const Value title = GetCellData(Grid, TitleRow, TitleColumn);
        // An empty cell passes as well as a text; a title cell of another kind is reported as a
        // fatal type mismatch.
        if (!isText(title) && !std::holds_alternative<std::monostate>(title))
            FatalRuntimeError(5, GBK("数据或数组类型不匹配"));
        // A title that the cell already holds is kept.
        if (textOf(title).empty())
            SetCellData(Grid, TitleRow, TitleColumn, cellkind::Text, titlePlaceholder());
        SetFontHeight(Grid, TitleRow, TitleColumn, TitleRow, TitleColumn, TitleFontHeight);
        SetTextColour(Grid, TitleRow, TitleColumn, TitleRow, TitleColumn, TitleColour);

        setAppDirectory(GetProgramDirectory());
        // Built only after setAppDirectory, since appDirectoryText is empty until then. The Open
        // and Save dialogs start in this same folder.
        const std::string dataFolder = appDirectoryText() + PathSeparator + "databases";
        if (!FileExists(dataFolder))
            CreateFolder(dataFolder);
    }
}
