/*
 * Exercises the grid's data model without any widget: merges, sizes, cell formats, row changes,
 * cursor, selection, copy and paste. Rows 0 and 1 are the header, and the cursor and the selection
 * stay in the data rows from row 2 on. These parts depend on one another, since inserting or
 * deleting a row also has to adjust merges, heights, cursor and selection. Many tests run a table
 * of cases on a fresh grid each time, so no case sees what another left behind.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/GridModel.h"
#include "runtime/Runtime.h"

using runtime::CellPos;
using runtime::CellRange;
using runtime::GridDesign;
using runtime::GridModel;
using runtime::HorizontalAlignment;
using runtime::Value;

namespace
{
    // Everything but the row count keeps its default, which gives ten columns, rows 24 high and
    // columns 130 wide.
    GridModel gridWithRows(int rows)
    {
        GridDesign d;
        d.rows = rows;
        return GridModel(d);
    }

    // The ledger's header merges.
    void mergeHeader(GridModel &g)
    {
        // Ranges are first row, first column, last row, last column. Column 0 and column 9 each
        // span both header rows, and the title spans columns 1 to 8 of row 0.
        ASSERT_TRUE(g.mergeCells({0, 0, 1, 0}));
        ASSERT_TRUE(g.mergeCells({0, 1, 0, 8}));
        ASSERT_TRUE(g.mergeCells({0, 9, 1, 9}));
    }

    std::string text(const GridModel &g, int row, int column)
    {
        return g.cell(row, column).text;
    }

    // Asks about each cell in turn, so a cell that lies in two selected ranges is counted once.
    std::vector<CellPos> selectedCells(const GridModel &g)
    {
        std::vector<CellPos> cells;
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c)
                if (g.isSelected(r, c))
                    cells.push_back({r, c});
        return cells;
    }
}

TEST(GridModel, MergeCellsRefusesRangesAtAndBeyondTheEdges)
{
    struct Case
    {
        const char *name;
        CellRange range;
        bool made;
    };
    // Each range is tried on a grid that already has the header merges and (3,2)-(4,4). Column 3
    // of rows 2 to 4 is the tricky one: it holds neither corner of that range yet crosses it at
    // (3,3), so testing the corners alone would miss it.
    const Case cases[] = {
        {"past the last column", {2, 8, 2, 10}, false},
        {"past the last row", {3, 0, 5, 0}, false},
        {"starts before the first row", {-1, 5, 0, 6}, false},
        {"starts before the first column", {2, -1, 2, 1}, false},
        {"a single cell", {2, 2, 2, 2}, false},
        {"ends above its start", {3, 6, 2, 6}, false},
        {"ends left of its start", {2, 7, 2, 6}, false},
        {"from a header row into the data rows", {1, 5, 2, 5}, false},
        {"a header merge again", {0, 1, 0, 8}, false},
        {"holds the first cell of an earlier range", {3, 1, 3, 2}, false},
        {"holds the last cell of an earlier range", {4, 4, 4, 5}, false},
        {"an earlier range runs through it", {2, 3, 4, 3}, false},
        {"inside an earlier range", {3, 3, 4, 3}, false},
        {"a free data range", {2, 5, 4, 6}, true},
        {"a free range in the header rows", {1, 2, 1, 3}, true},
    };
    for (const Case &c : cases)
    {
        GridModel g = gridWithRows(5);
        mergeHeader(g);
        ASSERT_TRUE(g.mergeCells({3, 2, 4, 4}));
        // A copy, so that a refused merge can be shown to have changed nothing.
        const auto before = g.merges();
        EXPECT_EQ(g.mergeCells(c.range), c.made) << c.name;
        if (c.made)
        {
            ASSERT_EQ(g.merges().size(), before.size() + 1) << c.name;
            // A new range goes to the end of the list.
            EXPECT_EQ(g.merges().back(), c.range) << c.name;
        }
        else
        {
            EXPECT_EQ(g.merges(), before) << c.name;
        }
    }
}

TEST(GridModel, MergeClearsTheOtherHeaderCellsButNotDataCells)
{
    GridModel g = gridWithRows(4);
    for (auto [r, c] : std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 5}, {3, 5}})
        g.setCellText(r, c, "t" + std::to_string(r) + std::to_string(c));
    // In the header only the first cell keeps its text. The data merge below leaves "t35" in
    // place, although that cell is now covered.
    ASSERT_TRUE(g.mergeCells({0, 1, 1, 2}));
    ASSERT_TRUE(g.mergeCells({2, 5, 3, 5}));
    EXPECT_EQ(text(g, 0, 1), "t01");
    EXPECT_EQ(text(g, 0, 2), "");
    EXPECT_EQ(text(g, 1, 1), "");
    EXPECT_EQ(text(g, 1, 2), "");
    EXPECT_EQ(text(g, 2, 5), "t25");
    EXPECT_EQ(text(g, 3, 5), "t35");
    // Any covered cell finds its range, not just the first one.
    ASSERT_NE(g.mergeAt(1, 2), nullptr);
    EXPECT_EQ(*g.mergeAt(1, 2), (CellRange{0, 1, 1, 2}));
    EXPECT_EQ(g.mergeAt(1, 3), nullptr);
}

TEST(GridModel, RowHeightAndColumnWidthRefuseMissingIndicesAndNegativeSizes)
{
    struct Case
    {
        int index;
        int size;
        bool done;
    };
    // Zero is a valid size, a negative one is not. Row 3 is just past the end of a grid of three
    // rows.
    const Case rowCases[] = {{-1, 30, false}, {3, 30, false}, {1, -1, false}, {2, 0, true}, {0, 42, true}};
    for (const Case &c : rowCases)
    {
        GridModel g = gridWithRows(3);
        EXPECT_EQ(g.setRowHeight(c.index, c.size), c.done) << c.index << " " << c.size;
        // Looks at all the rows, so a change to the wrong one shows too.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(g.rowHeight(r), c.done && r == c.index ? c.size : 24) << c.index << " " << c.size;
    }
    const Case columnCases[] = {{-1, 30, false}, {10, 30, false}, {9, -1, false}, {9, 0, true}, {0, 145, true}};
    for (const Case &c : columnCases)
    {
        GridModel g = gridWithRows(3);
        EXPECT_EQ(g.setColumnWidth(c.index, c.size), c.done) << c.index << " " << c.size;
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(g.columnWidth(col), c.done && col == c.index ? c.size : 130) << c.index << " " << c.size;
    }
}

TEST(GridModel, RangeFormatsAreCutToTheGrid)
{
    // Pairs a setter with a test for its effect, so that the four formats share one table of
    // ranges.
    struct Operation
    {
        const char *name;
        std::function<bool(GridModel &, const CellRange &)> apply;
        std::function<bool(const runtime::GridCell &)> changed;
    };
    const Operation operations[] = {
        {"alignment", [](GridModel &g, const CellRange &r) { return g.setAlignment(r, runtime::cellalign::Right); },
         [](const runtime::GridCell &c) { return c.alignment == HorizontalAlignment::Right; }},
        {"word wrap", [](GridModel &g, const CellRange &r) { return g.setWordWrap(r, true); },
         [](const runtime::GridCell &c) { return c.wordWrap; }},
        {"font height", [](GridModel &g, const CellRange &r) { return g.setFontHeight(r, 24); },
         [](const runtime::GridCell &c) { return c.fontHeight == 24; }},
        {"text colour", [](GridModel &g, const CellRange &r) { return g.setTextColour(r, 0xE03058); },
         [](const runtime::GridCell &c) { return c.textColour == 0xE03058u; }},
    };
    struct Case
    {
        const char *name;
        CellRange range;
        CellRange expected; // firstRow > lastRow: nothing changes
    };
    // A range that starts inside is cut at the edges: columns 8 to 20 become 8 to 9. One that
    // starts outside, or ends before it starts, is refused. Merging is stricter and refuses
    // whatever reaches past the edge.
    const Case cases[] = {
        {"inside", {0, 0, 1, 9}, {0, 0, 1, 9}},
        {"last column past column 9", {2, 8, 3, 20}, {2, 8, 3, 9}},
        {"last row past the last row", {3, 2, 99, 2}, {3, 2, 4, 2}},
        {"a single cell", {0, 1, 0, 1}, {0, 1, 0, 1}},
        {"starts right of the last column", {2, 10, 2, 12}, {1, 0, 0, 0}},
        {"starts below the last row", {5, 0, 6, 9}, {1, 0, 0, 0}},
        {"starts above the first row", {-1, 0, 1, 1}, {1, 0, 0, 0}},
        {"ends above its start", {3, 0, 2, 9}, {1, 0, 0, 0}},
        {"ends left of its start", {2, 5, 2, 4}, {1, 0, 0, 0}},
    };
    for (const Operation &op : operations)
        for (const Case &c : cases)
        {
            GridModel g = gridWithRows(5);
            const bool expectDone = c.expected.firstRow <= c.expected.lastRow;
            EXPECT_EQ(op.apply(g, c.range), expectDone) << op.name << ": " << c.name;
            // Cells outside the expected range are checked as well, since they must keep their old
            // format.
            for (int r = 0; r < g.rowCount(); ++r)
                for (int col = 0; col < g.columnCount(); ++col)
                    EXPECT_EQ(op.changed(g.cell(r, col)), expectDone && c.expected.contains(r, col))
                        << op.name << ": " << c.name << " at " << r << "," << col;
        }
}

TEST(GridModel, AlignmentCodesAndWordWrapKeepEachOther)
{
    // The codes as the system passes them, not by their names, so that a wrong name shows here.
    const std::pair<int, HorizontalAlignment> codes[] = {
        {2, HorizontalAlignment::Centre}, {3, HorizontalAlignment::Right}, {0, HorizontalAlignment::Left},
        {1, HorizontalAlignment::Left},   {4, HorizontalAlignment::Left},  {-1, HorizontalAlignment::Left},
    };
    // Just 2 and 3 have a meaning of their own; other codes, negative ones included, give left.
    for (auto [code, alignment] : codes)
    {
        GridModel g;
        // Wrap is set before the alignment and cleared after it, so each would show if it
        // overwrote the other.
        g.setWordWrap({0, 0, 0, 0}, true);
        g.setAlignment({0, 0, 0, 0}, code);
        EXPECT_EQ(g.cell(0, 0).alignment, alignment) << code;
        EXPECT_TRUE(g.cell(0, 0).wordWrap) << code;
        g.setWordWrap({0, 0, 0, 0}, false);
        EXPECT_EQ(g.cell(0, 0).alignment, alignment) << code;
    }
}

TEST(GridModel, CellDataGivesTextNoneOrFalse)
{
    GridModel g = gridWithRows(3);
    g.setTextColour({1, 3, 1, 3}, 0x0000FF);
    EXPECT_TRUE(g.setCellText(1, 3, "header text"));
    EXPECT_TRUE(g.setCellText(2, 9, "x"));
    // Writing the text leaves the colour set earlier alone.
    EXPECT_EQ(g.cell(1, 3).textColour, 0x0000FFu);
    EXPECT_EQ(g.cellData(1, 3), Value(std::string("header text")));
    EXPECT_EQ(g.cellData(2, 9), Value(std::string("x")));
    // An empty cell gives the empty value and a cell outside the grid gives false, so a caller can
    // tell the two apart.
    EXPECT_EQ(g.cellData(2, 0), Value(std::monostate{}));
    for (auto [r, c] : std::vector<std::pair<int, int>>{{3, 0}, {-1, 0}, {0, 10}, {0, -1}})
    {
        EXPECT_EQ(g.cellData(r, c), Value(false)) << r << "," << c;
        EXPECT_FALSE(g.setCellText(r, c, "y")) << r << "," << c;
    }
    // Writing an empty text makes the cell count as empty again.
    g.setCellText(2, 9, "");
    EXPECT_EQ(g.cellData(2, 9), Value(std::monostate{}));
}

TEST(GridModel, RowCountRuleKeepsCellsAndMergesAndResetsHeights)
{
    GridModel g = gridWithRows(6);
    mergeHeader(g);
    ASSERT_TRUE(g.mergeCells({3, 0, 5, 1}));
    ASSERT_TRUE(g.mergeCells({4, 3, 4, 4}));
    ASSERT_TRUE(g.mergeCells({2, 6, 3, 6}));
    g.setCellText(0, 1, "title");
    g.setFontHeight({0, 1, 0, 1}, 24);
    g.setTextColour({0, 1, 0, 1}, 0xE03058);
    g.setAlignment({0, 0, 1, 9}, runtime::cellalign::Centre);
    g.setCellText(3, 7, "kept");
    g.setCellText(4, 7, "gone");
    g.setRowHeight(0, 42);
    g.setRowHeight(1, 60);
    g.setRowHeight(3, 50);
    g.setColumnWidth(0, 145);
    g.setCursorCell(5, 2);
    g.selectRange({3, 0, 5, 9});

    // Refused counts change nothing, not even the row heights that a successful call resets.
    EXPECT_FALSE(g.setRowCount(0));
    EXPECT_FALSE(g.setRowCount(-3));
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.rowHeight(0), 42);

    // Going from 6 rows to 4 cuts (3,0)-(5,1) down to row 3 and drops the merge in row 4. The
    // cursor was in row 5 and goes with it.
    ASSERT_TRUE(g.setRowCount(4));
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_FALSE(g.hasCursor());
    const std::vector<CellRange> cut{{0, 0, 1, 0}, {0, 1, 0, 8}, {0, 9, 1, 9}, {3, 0, 3, 1}, {2, 6, 3, 6}};
    EXPECT_EQ(g.merges(), cut);
    // Heights return to 24 even for rows that stay, whereas column widths are kept.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(g.rowHeight(r), 24) << r;
    EXPECT_EQ(g.columnWidth(0), 145);
    EXPECT_EQ(text(g, 0, 1), "title");
    EXPECT_EQ(g.cell(0, 1).fontHeight, 24);
    EXPECT_EQ(g.cell(0, 1).textColour, 0xE03058u);
    EXPECT_EQ(g.cell(1, 5).alignment, HorizontalAlignment::Centre);
    EXPECT_EQ(text(g, 3, 7), "kept");
    // The selection was rows 3 to 5, and only row 3 is left of it.
    EXPECT_EQ(g.selectionFirstRow(), 3);
    EXPECT_EQ(g.selectionLastRow(), 3);

    ASSERT_TRUE(g.setRowCount(3)); // (2,6)-(3,6) keeps a single cell, (3,0)-(3,1) nothing
    const std::vector<CellRange> header{{0, 0, 1, 0}, {0, 1, 0, 8}, {0, 9, 1, 9}};
    EXPECT_EQ(g.merges(), header);
    EXPECT_EQ(g.selectionFirstRow(), -1);

    // Growing again adds blank rows: "kept" was lost when row 3 went and does not come back.
    ASSERT_TRUE(g.setRowCount(5));
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(text(g, 3, 7), "");
    EXPECT_EQ(text(g, 4, 7), "");
    EXPECT_EQ(g.cell(4, 0).textColour, 0u);

    ASSERT_TRUE(g.setRowCount(2));
    EXPECT_EQ(g.merges(), header);
    EXPECT_EQ(text(g, 0, 1), "title");
}

TEST(GridModel, RowCountKeepsACursorWhoseRowRemains)
{
    GridModel g = gridWithRows(5);
    g.setCursorCell(3, 4);
    // Row 3 is the last one left, so the cursor just stays.
    ASSERT_TRUE(g.setRowCount(4));
    EXPECT_EQ(g.cursor(), (CellPos{3, 4}));
    ASSERT_TRUE(g.setRowCount(10));
    EXPECT_EQ(g.cursor(), (CellPos{3, 4}));
}

TEST(GridModel, InsertRow)
{
    GridModel g = gridWithRows(4);
    mergeHeader(g);
    ASSERT_TRUE(g.mergeCells({2, 1, 3, 1}));
    g.setCellText(3, 0, "last");
    g.setRowHeight(3, 40);
    g.setCursorCell(3, 5);

    // Row 4 equals the row count and means append; 5 is already too far.
    EXPECT_FALSE(g.insertRow(5));
    EXPECT_FALSE(g.insertRow(-1));
    ASSERT_TRUE(g.insertRow(4)); // appended
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cursor(), (CellPos{3, 5}));
    EXPECT_EQ(g.rowHeight(4), 24);
    EXPECT_EQ(g.rowHeight(3), 40);
    EXPECT_EQ(g.cellData(4, 0), Value(std::monostate{}));

    // The old row 3 becomes row 4 and takes the cursor along. The new row falls inside the merge
    // of rows 2 to 3, which grows to rows 2 to 4.
    ASSERT_TRUE(g.insertRow(3)); // before the cursor's row: the cursor stays on its cell
    EXPECT_EQ(g.cursor(), (CellPos{4, 5}));
    EXPECT_EQ(text(g, 4, 0), "last");
    EXPECT_EQ(g.merges().back(), (CellRange{2, 1, 4, 1}));

    GridModel empty = gridWithRows(2);
    empty.setCursorCell(1, 0); // names row 2, which does not exist yet
    ASSERT_TRUE(empty.insertRow(2));
    // The cursor set in advance now stands on a real cell.
    EXPECT_EQ(empty.cursor(), (CellPos{2, 0}));
}

TEST(GridModel, DeleteRowCursorRule)
{
    struct Case
    {
        const char *name;
        int rows;
        CellPos cursor; // row -1: none
        int deleted;
        CellPos after;
    };
    // The cursor keeps its row number, not its content: with row 3 deleted, a cursor on row 4
    // stays at 4 and so stands on the former row 5. It moves up only when its number no longer
    // exists, and disappears with the last data row.
    const Case cases[] = {
        {"below the cursor", 6, {3, 2}, 4, {3, 2}},
        {"the cursor row: the next row moves up", 6, {4, 2}, 4, {4, 2}},
        {"above the cursor", 6, {4, 2}, 3, {4, 2}},
        {"the last row under the cursor", 6, {5, 7}, 5, {4, 7}},
        {"above a cursor on the last row", 6, {5, 7}, 2, {4, 7}},
        {"the only data row", 3, {2, 0}, 2, {-1, -1}},
        {"no cursor stays none", 6, {-1, -1}, 3, {-1, -1}},
    };
    for (const Case &c : cases)
    {
        GridModel g = gridWithRows(c.rows);
        if (c.cursor.row >= 0)
            g.setCursorCell(c.cursor.row, c.cursor.column);
        // Gives every case a selection to lose, since deleting a row clears it.
        g.selectRange({2, 0, 2, 9});
        EXPECT_TRUE(g.deleteRow(c.deleted)) << c.name;
        EXPECT_EQ(g.rowCount(), c.rows - 1) << c.name;
        EXPECT_EQ(g.cursor(), c.after) << c.name;
        EXPECT_FALSE(g.hasSelection()) << c.name;
    }
}

TEST(GridModel, DeleteRowMovesTheRowsBelowAndIgnoresMissingRows)
{
    GridModel g = gridWithRows(6);
    mergeHeader(g);
    ASSERT_TRUE(g.mergeCells({3, 0, 4, 0}));
    ASSERT_TRUE(g.mergeCells({5, 1, 5, 2}));
    for (int r = 2; r < 6; ++r)
        g.setCellText(r, 0, "r" + std::to_string(r));
    g.setCursorCell(3, 3);
    g.selectRange({2, 0, 3, 1});

    // A refused deletion leaves the selection as it was.
    EXPECT_FALSE(g.deleteRow(6));
    EXPECT_FALSE(g.deleteRow(-1));
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.selectionLastRow(), 3);

    // Rows 4 and 5 move up by one, and the merge in row 5 moves with them.
    ASSERT_TRUE(g.deleteRow(3));
    EXPECT_EQ(text(g, 3, 0), "r4");
    EXPECT_EQ(text(g, 4, 0), "r5");
    const std::vector<CellRange> merges{{0, 0, 1, 0}, {0, 1, 0, 8}, {0, 9, 1, 9}, {4, 1, 4, 2}};
    EXPECT_EQ(g.merges(), merges); // (3,0)-(4,0) shrank to a single cell
}

TEST(GridModel, SetCursorCellClearsThenPlacesOutsideTheHeader)
{
    struct Case
    {
        int rows;
        CellPos asked;
        CellPos cursor;
    };
    // A header cell sends the cursor to row 2 of the same column, even in a grid of two rows that
    // has no row 2 yet. A cell outside the grid leaves no cursor at all.
    const Case cases[] = {
        {5, {3, 4}, {3, 4}},   {5, {0, 4}, {2, 4}},    {5, {1, 9}, {2, 9}},    {2, {1, 0}, {2, 0}},
        {5, {5, 0}, {-1, -1}}, {5, {2, 10}, {-1, -1}}, {5, {-1, 0}, {-1, -1}}, {5, {3, -1}, {-1, -1}},
    };
    for (const Case &c : cases)
    {
        GridModel g = gridWithRows(c.rows);
        // With data rows present, an earlier cursor and selection are set first, to show that the
        // call removes both.
        if (c.rows > 2)
        {
            g.setCursorCell(c.rows - 1, 1);
            g.selectRange({2, 0, c.rows - 1, 9});
        }
        g.setCursorCell(c.asked.row, c.asked.column);
        EXPECT_EQ(g.cursor(), c.cursor) << c.asked.row << "," << c.asked.column;
        EXPECT_FALSE(g.hasSelection());
    }
}

TEST(GridModel, SelectionEndsInAHeaderRowBecomeRowTwo)
{
    GridModel g = gridWithRows(6);
    // The corners may come in any order: columns 3 to 1 are read as 1 to 3, and the first row is
    // raised from 0 to 2.
    g.selectRange({0, 3, 4, 1});
    EXPECT_EQ(g.selectionFirstRow(), 2);
    EXPECT_EQ(g.selectionLastRow(), 4);
    EXPECT_FALSE(g.isSelected(1, 2));
    EXPECT_TRUE(g.isSelected(2, 1));
    EXPECT_TRUE(g.isSelected(4, 3));
    EXPECT_FALSE(g.isSelected(4, 4));
    g.selectRange({5, 9, 7, 20}); // cut to the grid, added to the earlier range
    EXPECT_EQ(g.selectionLastRow(), 5);
    // Rows 2 to 4 by columns 1 to 3 make 9 cells, and the second range adds only (5,9).
    EXPECT_EQ(selectedCells(g).size(), 10u);
}

TEST(GridModel, MoveCursorStaysOutOfTheHeaderAndInsideTheGrid)
{
    GridModel g = gridWithRows(4);
    EXPECT_TRUE(g.moveCursor(0, 3));
    EXPECT_EQ(g.cursor(), (CellPos{2, 3}));
    // A refused move keeps the cursor where it is, unlike setCursorCell, which removes it first.
    EXPECT_FALSE(g.moveCursor(4, 3));
    EXPECT_FALSE(g.moveCursor(3, 10));
    EXPECT_EQ(g.cursor(), (CellPos{2, 3}));
    // With header rows alone a move is refused, although setCursorCell accepts the same cell.
    GridModel empty;
    EXPECT_FALSE(empty.moveCursor(1, 0));
    EXPECT_FALSE(empty.hasCursor());
}

TEST(GridModel, SelectAllCells)
{
    GridModel g = gridWithRows(5);
    g.setCursorCell(3, 3);
    g.selectRange({3, 3, 3, 3});
    ASSERT_TRUE(g.selectAllCells());
    // Three data rows of ten columns; the header is left out and the cursor is not touched.
    EXPECT_EQ(selectedCells(g).size(), 30u);
    EXPECT_EQ(g.selectionFirstRow(), 2);
    EXPECT_EQ(g.selectionLastRow(), 4);
    EXPECT_FALSE(g.isSelected(1, 0));
    EXPECT_EQ(g.cursor(), (CellPos{3, 3}));

    GridModel noData = gridWithRows(3);
    noData.selectRange({2, 0, 2, 0});
    // Shrinking to the header leaves no cell that could be selected.
    noData.setRowCount(2);
    EXPECT_FALSE(noData.selectAllCells());
    EXPECT_FALSE(noData.hasSelection());
    EXPECT_EQ(noData.selectionFirstRow(), -1);
}

TEST(GridModel, CopyText)
{
    GridModel g = gridWithRows(5);
    // A cell's text is its row and column, so 21 is row 2, column 1.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c)
            g.setCellText(r, c, std::to_string(r) + std::to_string(c));
    std::string out = "unchanged";
    // Without a selection the caller's string is left alone.
    EXPECT_FALSE(g.copyText(out));
    EXPECT_EQ(out, "unchanged");

    g.selectRange({2, 1, 3, 2});
    ASSERT_TRUE(g.copyText(out));
    // Tabs part the cells and CR LF parts the lines, with nothing after the last one.
    EXPECT_EQ(out, "21\t22\r\n31\t32");

    g.clearSelection();
    // The copy covers the smallest rectangle around both ranges, (2,1)-(3,2), and cells in it that
    // are not selected come out empty.
    g.selectRange({2, 1, 2, 1});
    g.selectRange({3, 2, 3, 2});
    ASSERT_TRUE(g.copyText(out));
    EXPECT_EQ(out, "21\t\r\n\t32");

    g.clearSelection();
    g.selectRange({2, 4, 2, 4});
    g.selectRange({4, 4, 4, 4});
    ASSERT_TRUE(g.copyText(out)); // the row between has no selected cell: an empty line
    EXPECT_EQ(out, "24\r\n\r\n44");

    // A comma or a tab inside a cell is copied as it is, so this line seems to have one cell more.
    g.setCellText(2, 0, "a,b\tc");
    g.selectAllCells();
    ASSERT_TRUE(g.copyText(out));
    EXPECT_EQ(out.substr(0, out.find("\r\n")), "a,b\tc\t21\t22\t23\t24\t25\t26\t27\t28\t29");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_EQ(out.substr(out.size() - 2), "49");
}

TEST(GridModel, Paste)
{
    struct Case
    {
        const char *name;
        std::string text;
        CellPos start;
        std::map<std::pair<int, int>, std::string> cells; // cells expected to change
    };
    // Commas and tabs both separate cells, so "1,234" fills two. A separator at the end of a line
    // starts no new cell, and text that would run past the last row or column is dropped without
    // adding rows.
    const Case cases[] = {
        {"comma splits a number", "1,234\t5", {2, 1}, {{{2, 1}, "1"}, {{2, 2}, "234"}, {{2, 3}, "5"}}},
        {"two TABs empty the cell between", "a\t\tb", {2, 1}, {{{2, 1}, "a"}, {{2, 2}, ""}, {{2, 3}, "b"}}},
        {"a trailing TAB empties nothing", "a\t", {2, 1}, {{{2, 1}, "a"}}},
        {"a leading TAB empties the start cell", "\tb", {2, 1}, {{{2, 1}, ""}, {{2, 2}, "b"}}},
        {"an empty line skips a row", "a\n\nb", {2, 1}, {{{2, 1}, "a"}, {{4, 1}, "b"}}},
        {"CR LF lines", "a\r\nb\r\n", {2, 1}, {{{2, 1}, "a"}, {{3, 1}, "b"}}},
        {"a lone CR is text", "x\ry", {2, 1}, {{{2, 1}, "x\ry"}}},
        {"blanks are kept", " a ,b ", {2, 1}, {{{2, 1}, " a "}, {{2, 2}, "b "}}},
        {"lines past the last row", "1\n2\n3\n4", {3, 0}, {{{3, 0}, "1"}, {{4, 0}, "2"}}},
        {"pieces past column 9", "a\tb\tc", {2, 8}, {{{2, 8}, "a"}, {{2, 9}, "b"}}},
        {"the text ends at NUL", std::string("a\0b\tc", 5), {2, 1}, {{{2, 1}, "a"}}},
    };
    for (const Case &c : cases)
    {
        GridModel g = gridWithRows(5);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 10; ++col)
                g.setCellText(r, col, "old");
        g.setCursorCell(c.start.row, c.start.column);
        // The second argument is only a fallback; the cursor set above decides where the text
        // goes.
        ASSERT_TRUE(g.paste(c.text, {2, 0})) << c.name;
        EXPECT_EQ(g.rowCount(), 5) << c.name;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 10; ++col)
            {
                // Cells not listed must still read "old", which catches writes in the wrong place.
                const auto it = c.cells.find({r, col});
                EXPECT_EQ(text(g, r, col), it == c.cells.end() ? "old" : it->second)
                    << c.name << " at " << r << "," << col;
            }
    }
}

TEST(GridModel, PasteStartCellAndSelection)
{
    GridModel g = gridWithRows(5);
    ASSERT_TRUE(g.paste("top left", {3, 2})); // no cursor: the cell in view
    EXPECT_EQ(text(g, 3, 2), "top left");

    g.setCursorCell(4, 0);
    g.selectAllCells();
    // The paste starts at the cursor, (4,0), and the two cells it fills leave the selection: 30
    // less 2 is 28.
    ASSERT_TRUE(g.paste("a\tb", {2, 0}));
    EXPECT_EQ(text(g, 4, 0), "a");
    EXPECT_FALSE(g.isSelected(4, 0));
    EXPECT_FALSE(g.isSelected(4, 1));
    EXPECT_TRUE(g.isSelected(4, 2));
    EXPECT_EQ(selectedCells(g).size(), 28u);

    GridModel noData;
    noData.setCursorCell(1, 0); // names row 2, which does not exist
    // Neither start cell will do: the cursor names a row that does not exist, and the cell in view
    // is missing or in the header.
    EXPECT_FALSE(noData.paste("x", {-1, -1}));
    EXPECT_FALSE(noData.paste("x", {1, 0}));

    GridDesign readOnly;
    readOnly.rows = 3;
    // A grid that is not editable refuses the paste even with a valid cursor.
    readOnly.editable = false;
    GridModel locked(readOnly);
    locked.setCursorCell(2, 0);
    EXPECT_FALSE(locked.paste("x", {2, 0}));
    EXPECT_EQ(locked.cellData(2, 0), Value(std::monostate{}));
}
