/*
 * Runs the grid commands on a grid named by its unit. Commands go through onGrid, which looks up
 * the view, runs a short lambda on the view or its model and then refreshes, so that scroll bars
 * and row offsets follow the model. The getters read the model without scheduling a repaint. A
 * unit without a grid gives false, or -1 where a row or column number is asked for. Coordinates
 * are passed on unchecked: the rules at the grid's edges belong to the model.
 */
#include "runtime/GridUnits.h"
#include "runtime/GridView.h"

// The grid operations of the runtime: each finds the grid by its unit and repaints it.
namespace runtime
{
    namespace
    {
        // Refreshes even when fn reports failure, because a block write may have changed some
        // cells before one was refused. The view is used again after fn returns, so fn must not
        // destroy it.
        template <typename Fn>
        bool onGrid(UnitRef unit, Fn fn)
        {
            GridView *grid = gridOf(unit);
            if (!grid)
                return false;
            const bool ok = fn(*grid, grid->model());
            grid->refresh();
            return ok;
        }

        // The member pointer picks row or column, so both getters share one lookup. A cleared
        // cursor holds -1 in both parts and so reads the same as a missing grid.
        int cursorPart(UnitRef unit, int CellPos::*part)
        {
            const GridView *grid = gridOf(unit);
            return grid ? grid->model().cursor().*part : -1;
        }

        int selectionEnd(UnitRef unit, bool last)
        {
            const GridView *grid = gridOf(unit);
            if (!grid)
                return -1;
            return last ? grid->model().selectionLastRow() : grid->model().selectionFirstRow();
        }
    }

    // The last row and column belong to the range: 2, 0, 3, 1 names four cells. The braces fill
    // CellRange in its member order, so the order of the arguments matters.
    bool MergeCells(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) {
            return m.mergeCells({firstRow, firstColumn, lastRow, lastColumn});
        });
    }

    bool SetRowHeight(UnitRef grid, int row, int height)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) { return m.setRowHeight(row, height); });
    }

    bool SetColumnWidth(UnitRef grid, int column, int width)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) { return m.setColumnWidth(column, width); });
    }

    bool SetAlignment(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, int alignment)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) {
            return m.setAlignment({firstRow, firstColumn, lastRow, lastColumn}, alignment);
        });
    }

    bool SetWordWrap(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, bool on)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) {
            return m.setWordWrap({firstRow, firstColumn, lastRow, lastColumn}, on);
        });
    }

    bool SetFontHeight(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, int height)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) {
            return m.setFontHeight({firstRow, firstColumn, lastRow, lastColumn}, height);
        });
    }

    bool SetTextColour(UnitRef grid, int firstRow, int firstColumn, int lastRow, int lastColumn, std::uint32_t bgr)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) {
            return m.setTextColour({firstRow, firstColumn, lastRow, lastColumn}, bgr);
        });
    }

    // Every kind stores the text: the system writes plain content (cellkind::Text) only.
    bool SetCellData(UnitRef grid, int row, int column, int, const std::string &text)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) { return m.setCellText(row, column, text); });
    }

    // textAt is asked with offsets inside the block, not with grid positions: with firstRow 2 and
    // firstColumn 1, textAt(1, 0) supplies row 3, column 1. A count of 0 writes nothing and gives
    // true.
    bool SetCellTexts(UnitRef grid, int firstRow, int firstColumn, int rowCount, int columnCount,
                      const std::function<const std::string &(int i, int j)> &textAt)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) {
            bool all = true;
            // The write stands to the left of && so that it still runs after an earlier cell
            // failed; the other way round the first failure would leave the rest of the block
            // unwritten.
            for (int i = 0; i < rowCount; ++i)
                for (int j = 0; j < columnCount; ++j)
                    all = m.setCellText(firstRow + i, firstColumn + j, textAt(i, j)) && all;
            return all;
        });
    }

    Value GetCellData(UnitRef grid, int row, int column)
    {
        const GridView *view = gridOf(grid);
        return view ? view->model().cellData(row, column) : Value(false);
    }

    // The heading names a fixed column's cell; this grid has no fixed column.
    bool InsertRow(UnitRef grid, const std::string &, int position)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) { return m.insertRow(position); });
    }

    bool DeleteRow(UnitRef grid, int row)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) { return m.deleteRow(row); });
    }

    int GetCursorRow(UnitRef grid)
    {
        return cursorPart(grid, &CellPos::row);
    }

    int GetCursorColumn(UnitRef grid)
    {
        return cursorPart(grid, &CellPos::column);
    }

    bool SetCursorCell(UnitRef grid, int row, int column)
    {
        // Goes through the view rather than the model, so that the anchor for Shift selection and
        // the scroll position follow the cursor.
        return onGrid(grid, [&](GridView &v, GridModel &) { return v.setCursorCell(row, column); });
    }

    int GetSelectionFirstRow(UnitRef grid)
    {
        return selectionEnd(grid, false);
    }

    int GetSelectionLastRow(UnitRef grid)
    {
        return selectionEnd(grid, true);
    }

    bool SelectAllCells(UnitRef grid)
    {
        return onGrid(grid, [&](GridView &, GridModel &m) { return m.selectAllCells(); });
    }

    bool CopySelection(UnitRef grid)
    {
        return onGrid(grid, [&](GridView &v, GridModel &) { return v.copySelection(); });
    }

    bool PasteClipboard(UnitRef grid)
    {
        // The view reads the clipboard and supplies the top-left visible data cell, where the text
        // starts when there is no cursor.
        return onGrid(grid, [&](GridView &v, GridModel &) { return v.pasteClipboard(); });
    }
}
