/*
 * Checks the ledger grid that start-up prepares: its two header rows, what a change of the row
 * count does to them, where the navigation keys lead, and the data folder made beside the program.
 * The model is asked for stored values such as captions, colours, merges and sizes, and the view
 * for the rectangles a user sees. Rows 0 and 1 are the header and data begins at row 2. Changing
 * the row count resets the header heights, so ui::applyHeaderGeometry has to follow it wherever
 * the heights matter.
 */
#include <fstream>

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>

#include "support/ProgramFixture.h"

#include "forms/MainWindowIds.h"
#include "ledger/LedgerLayout.h"
#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "ui/LedgerGrid.h"

using namespace testsupport;
using runtime::CellRange;
using runtime::HorizontalAlignment;
namespace mw = forms::mainwindow;

namespace
{
    class LedgerGridTest : public ProgramTest
    {
    protected:
        // Dereferences without a check, so the main window's grid must exist; the first test
        // asserts that before it calls this.
        runtime::GridView &grid() const { return *runtime::gridOf(mw::Grid); }
        QString dataFolder() const { return QString::fromStdString(programFolder() + "/databases"); }
    };
}

TEST_F(LedgerGridTest, StartUpLaysOutAndLabelsTheHeader)
{
    ASSERT_NE(runtime::gridOf(mw::Grid), nullptr);
    const runtime::GridModel &m = grid().model();
    EXPECT_EQ(m.rowCount(), 2);

    // Each range reads first row, first column, last row, last column: {0, 1, 0, 8} is row 0 from
    // column 1 to 8.
    const std::vector<CellRange> merges{{0, 0, 1, 0}, {0, 1, 0, 8}, {0, 9, 1, 9}};
    EXPECT_EQ(m.merges(), merges);
    EXPECT_EQ(cell(0, 0), "日期");
    EXPECT_EQ(cell(0, 9), "备注");
    const char *captions[] = {"购买金额", "申购费率", "费率", "基金数量", "当日净值", "余额", "当日盈亏", "盈亏累计"};
    // Row 1 has captions of its own in columns 1 to 8 alone, since columns 0 and 9 are merged over
    // both rows. Column 1 takes captions[0].
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(cell(1, c), captions[c - 1]) << c;
    EXPECT_EQ(cell(0, 1), "基金名称(基金代码)");
    EXPECT_EQ(m.cell(0, 1).fontHeight, 24);
    EXPECT_EQ(m.cell(0, 1).textColour, 0xE03058u);
    EXPECT_EQ(m.cell(1, 1).textColour, 0u);

    EXPECT_EQ(m.rowHeight(0), 42);
    EXPECT_EQ(m.rowHeight(1), 60);
    EXPECT_EQ(m.columnWidth(0), 145);
    for (int c = 1; c < 10; ++c)
        EXPECT_EQ(m.columnWidth(c), 130) << c;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c)
        {
            EXPECT_EQ(m.cell(r, c).alignment, HorizontalAlignment::Centre) << r << "," << c;
            EXPECT_TRUE(m.cell(r, c).wordWrap) << r << "," << c;
        }

    // As the user sees it: date and remark over both rows, the title across columns 1 to 8.
    EXPECT_EQ(grid().cellRect(1, 0), grid().cellRect(0, 0));
    // The merged height is the sum of both header rows, 42 + 60 = 102.
    EXPECT_EQ(grid().cellRect(0, 0).height(), 102);
    EXPECT_EQ(grid().cellRect(1, 9).height(), 102);
    EXPECT_EQ(grid().cellRect(0, 1).width(), 8 * 130);
    // Any cell of a merge answers with the rectangle of the whole merge, here asked at its last
    // column.
    EXPECT_EQ(grid().cellRect(0, 8), grid().cellRect(0, 1));
    EXPECT_FALSE(m.hasCursor());

    const char *fieldNames[] = {"基金名称", "基金代码", "基金类型", "日期",     "购买金额", "申购费率", "费率",
                                "基金数量", "当日净值", "余额",     "当日盈亏", "盈亏累计", "备注"};
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(utf8(ui::fundFieldDefs[k]->name), fieldNames[k]) << k;

    EXPECT_EQ(utf8(ui::appDirectoryText()), programFolder());
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
}

TEST_F(LedgerGridTest, RowCountChangeKeepsTheHeaderButNotItsHeights)
{
    // The count ends where it began, yet going through 5 is enough to put the header rows back to
    // the default height of 24. Widths, captions, colours and merges survive.
    ASSERT_TRUE(runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 5));
    ASSERT_TRUE(runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 2));
    const runtime::GridModel &m = grid().model();
    EXPECT_EQ(m.rowHeight(0), 24);
    EXPECT_EQ(m.rowHeight(1), 24);
    EXPECT_EQ(m.columnWidth(0), 145);
    EXPECT_EQ(cell(0, 1), "基金名称(基金代码)");
    EXPECT_EQ(m.cell(0, 1).textColour, 0xE03058u);
    EXPECT_EQ(m.merges().size(), 3u);
    // The reference m still shows the live model, so the restored heights can be read through it.
    ui::applyHeaderGeometry();
    EXPECT_EQ(m.rowHeight(0), 42);
    EXPECT_EQ(m.rowHeight(1), 60);
}

TEST_F(LedgerGridTest, AnExistingDataFolderOrAFileInItsPlaceIsLeftAsItIs)
{
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // handler runs again. Start-up has already made the folder it lies in.
    std::ofstream(dataFolder().toStdString() + "/fund.dat") << "kept";
    ui::OnMainWindowCreated();
    EXPECT_TRUE(QFileInfo(dataFolder() + "/fund.dat").isFile());

    // The folder has to go first, because a file cannot take the name of an existing directory.
    ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
    std::ofstream(dataFolder().toStdString()) << "a file where the folder would be";
    ui::OnMainWindowCreated(); // neither reported nor retried
    EXPECT_TRUE(QFileInfo(dataFolder()).isFile());
    EXPECT_EQ(utf8(ui::appDirectoryText()), programFolder());
    EXPECT_TRUE(seam.messageBoxes().empty());
}

TEST_F(LedgerGridTest, NavigationKeysReachTheLedgersCornersButNeverItsHeader)
{
    ASSERT_TRUE(runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 42));
    // Restores the 42 and 60 pixel header rows that the new row count has reset; the visibility
    // check below counts on them.
    ui::applyHeaderGeometry();
    // Each data row holds its own number, so a row that was moved, overwritten or cleared by a key
    // would show at the end.
    for (int row = 2; row < 42; ++row)
        runtime::SetCellData(mw::Grid, row, 5, 1, std::to_string(row));
    runtime::SetCursorCell(mw::Grid, 20, 4);
    grid().setFocus();
    processEvents();
    // The keys in the order a user might press them, each with where the cursor ends.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        runtime::CellPos to;
    } presses[] = {
        {Qt::Key_Home, Qt::ControlModifier, {2, 0}}, {Qt::Key_PageUp, Qt::NoModifier, {2, 0}},
        {Qt::Key_Up, Qt::NoModifier, {2, 0}},        {Qt::Key_End, Qt::NoModifier, {2, 9}},
        {Qt::Key_End, Qt::ControlModifier, {41, 9}}, {Qt::Key_Home, Qt::NoModifier, {41, 0}},
        {Qt::Key_PageDown, Qt::NoModifier, {41, 0}}, {Qt::Key_Home, Qt::ControlModifier, {2, 0}},
    };
    // The presses build on one another: each starts where the last one ended. At {2, 0} both
    // PageUp and Up stay put instead of entering header row 1, and at {41, 0} PageDown stays on
    // the last row.
    for (const auto &p : presses)
    {
        SCOPED_TRACE(QKeySequence(QKeyCombination(p.modifiers, p.key)).toString().toStdString());
        pressKey(mainWindow(), p.key, p.modifiers);
        EXPECT_EQ(grid().model().cursor(), p.to);
        const QRect shown = grid().cellRect(p.to.row, p.to.column);
        // The header covers the top 102 pixels of the view, so a cursor cell that starts higher
        // would be partly hidden behind it.
        EXPECT_GE(shown.top(), 42 + 60) << "under the header rows";
        EXPECT_LE(shown.bottom(), grid().viewport()->height());
    }
    // No cell was edited: nothing changed and no row was computed.
    EXPECT_EQ(ui::documentModified, 0);
    for (int row = 2; row < 42; ++row)
        EXPECT_EQ(cell(row, 5), std::to_string(row));
    // Column 6 of the last row is still blank, although the cursor passed through that row and
    // column 5 beside it is filled.
    EXPECT_EQ(cell(41, 6), "");
}
