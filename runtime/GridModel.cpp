/*
 * Keeps a grid's state as plain data: rows of cells, column widths, merged ranges, a cursor and a
 * selection. Adding or removing rows also adjusts merges, cursor and selection, so that they
 * follow the rows. The selection is a flag in each cell, backed by a running count and a band of
 * rows that bounds the flagged cells. The band must cover a row before its cells are flagged,
 * because clearing and searching look no further than the band. Formatting setters go through one
 * helper that first cuts their range to the grid.
 */
#include "runtime/GridModel.h"

#include <algorithm>

#include "runtime/Runtime.h"

namespace runtime
{
    namespace
    {
        // Both ends of a range are inclusive, so rows 1..2 and 2..3 overlap if their columns also
        // meet, while rows 1..2 and 3..4 do not.
        bool overlaps(const CellRange &a, const CellRange &b)
        {
            return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstColumn <= b.lastColumn
                && b.firstColumn <= a.lastColumn;
        }

        bool isSingleCell(const CellRange &r)
        {
            return r.firstRow == r.lastRow && r.firstColumn == r.lastColumn;
        }
    }

    GridModel::GridModel(const GridDesign &design)
        : m_design(design)
    {
        m_design.columns = std::max(0, m_design.columns);
        m_design.fixedRows = std::max(0, m_design.fixedRows);
        // The widths must be set before the rows are made, because emptyRow takes its number of
        // cells from them.
        m_columnWidths.assign(static_cast<std::size_t>(m_design.columns), m_design.defaultColumnWidth);
        m_rows.resize(static_cast<std::size_t>(std::max(0, m_design.rows)), emptyRow());
    }

    GridModel::Row GridModel::emptyRow() const
    {
        Row row;
        row.height = m_design.defaultRowHeight;
        row.cells.resize(m_columnWidths.size());
        return row;
    }

    bool GridModel::cellExists(int row, int column) const
    {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
    }

    const GridCell &GridModel::cell(int row, int column) const
    {
        return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    }

    // Negative rows are moved too: with 2 fixed rows, -1, 0 and 1 all give 2, while 5 stays 5. In
    // a grid without data rows the result names a row that does not exist.
    int GridModel::dataRowFor(int row) const
    {
        return row < m_design.fixedRows ? m_design.fixedRows : row;
    }

    void GridModel::setSelected(GridCell &cell, bool on)
    {
        // Leaving early when nothing changes keeps the count right when selected ranges overlap,
        // as a cell flagged twice is counted once.
        if (cell.selected == on)
            return;
        cell.selected = on;
        if (on)
            ++m_selectedCount;
        else
            --m_selectedCount;
    }

    void GridModel::markSelectedRow(int row)
    {
        // A top below the bottom means an empty band, so the first row starts it afresh. Otherwise
        // the band only widens: 3..5 with row 8 becomes 3..8, including rows that may hold no
        // selected cell.
        if (m_selectionTop > m_selectionBottom)
        {
            m_selectionTop = m_selectionBottom = row;
            return;
        }
        m_selectionTop = std::min(m_selectionTop, row);
        m_selectionBottom = std::max(m_selectionBottom, row);
    }

    // Refuses zero and negative counts. Rows are dropped or added at the end, and the remaining
    // ones keep their cells.
    bool GridModel::setRowCount(int count)
    {
        if (count <= 0)
            return false;
        if (count < rowCount())
        {
            // Selected cells about to vanish must leave the count while their flags can still be
            // read.
            for (auto it = m_rows.begin() + count; it != m_rows.end(); ++it)
                for (const GridCell &c : it->cells)
                    if (c.selected)
                        --m_selectedCount;
            m_rows.resize(static_cast<std::size_t>(count));
            // The bottom must stay on an existing row, since the band is used to index the rows.
            // Cutting a band of 5..8 to 4 rows gives 5..3, which counts as empty.
            m_selectionBottom = std::min(m_selectionBottom, count - 1);
            if (m_cursor.row >= count)
                m_cursor = {};
            // A merge of rows 2..5 cut to 4 rows becomes 2..3. One that starts past the end, or
            // shrinks to a single cell, is dropped.
            std::erase_if(m_merges, [count](CellRange &m) {
                if (m.firstRow >= count)
                    return true;
                m.lastRow = std::min(m.lastRow, count - 1);
                return isSingleCell(m);
            });
        }
        else
        {
            m_rows.resize(static_cast<std::size_t>(count), emptyRow());
        }
        // Resets the heights of old rows as well, so a height given by setRowHeight is lost even
        // when the count does not change.
        for (Row &row : m_rows)
            row.height = m_design.defaultRowHeight;
        return true;
    }

    bool GridModel::insertRow(int position)
    {
        if (position < 0 || position > rowCount())
            return false;
        const int oldCount = rowCount();
        m_rows.insert(m_rows.begin() + position, emptyRow());
        for (CellRange &m : m_merges)
        {
            // A merge of rows 2..4 moves to 3..5 for an insert at 2, grows to 2..5 for one at 3,
            // and stays as it is for one at 5.
            if (m.firstRow >= position)
                ++m.firstRow;
            if (m.lastRow >= position)
                ++m.lastRow;
        }
        // A cursor on a row that did not exist (a grid without data rows) keeps its numbers.
        if (m_cursor.row >= position && m_cursor.row < oldCount)
            ++m_cursor.row;
        // The new row pushes the lowest selected row down by at most one. The top is left alone,
        // which can make the band too wide but never too narrow.
        if (m_selectedCount > 0 && m_selectionBottom >= position)
            ++m_selectionBottom;
        return true;
    }

    bool GridModel::deleteRow(int row)
    {
        if (row < 0 || row >= rowCount())
            return false;
        // Must come before the erase: the band still matches the rows here, and afterwards its
        // bottom could lie past the end.
        clearSelection();
        m_rows.erase(m_rows.begin() + row);
        std::erase_if(m_merges, [row](CellRange &m) {
            if (m.lastRow < row)
                return false;
            // Deleting row 2 turns a merge of 4..6 into 3..5 and one of 2..4 into 2..3. A merge
            // lying wholly in the deleted row ends with its last row before its first and is
            // removed.
            if (m.firstRow > row)
                --m.firstRow;
            --m.lastRow;
            return m.lastRow < m.firstRow || isSingleCell(m);
        });
        if (hasCursor())
        {
            // The cursor keeps its row number, and so lands on the row that moved up, unless that
            // number is now past the end. If stepping back puts it in the fixed rows, there is no
            // cursor any more.
            if (m_cursor.row >= rowCount())
                --m_cursor.row;
            if (m_cursor.row < m_design.fixedRows)
                m_cursor = {};
        }
        return true;
    }

    bool GridModel::mergeCells(const CellRange &r)
    {
        if (r.firstRow < 0 || r.firstColumn < 0 || r.lastRow >= rowCount() || r.lastColumn >= columnCount())
            return false;
        if (r.lastRow < r.firstRow || r.lastColumn < r.firstColumn || isSingleCell(r))
            return false;
        // Rows are in order here, so testing the two ends is enough to refuse a merge that crosses
        // from the fixed rows into the data.
        if (isHeaderRow(r.firstRow) && !isHeaderRow(r.lastRow))
            return false;
        for (const CellRange &m : m_merges)
            if (overlaps(m, r))
                return false;
        m_merges.push_back(r);
        // Only fixed rows lose the text of the covered cells; merged data cells keep theirs, and
        // cellData still returns it.
        for (int row = r.firstRow; row <= r.lastRow && isHeaderRow(row); ++row)
            for (int column = r.firstColumn; column <= r.lastColumn; ++column)
                if (row != r.firstRow || column != r.firstColumn)
                    cellAt(row, column).text.clear();
        return true;
    }

    const CellRange *GridModel::mergeAt(int row, int column) const
    {
        for (const CellRange &m : m_merges)
            if (m.contains(row, column))
                return &m;
        return nullptr;
    }

    bool GridModel::setRowHeight(int row, int height)
    {
        if (row < 0 || row >= rowCount() || height < 0)
            return false;
        m_rows[static_cast<std::size_t>(row)].height = height;
        return true;
    }

    bool GridModel::setColumnWidth(int column, int width)
    {
        if (column < 0 || column >= columnCount() || width < 0)
            return false;
        m_columnWidths[static_cast<std::size_t>(column)] = width;
        return true;
    }

    // Cuts only the bottom and right ends; the top left cell must exist. In a grid of 5 rows and 3
    // columns, {1, 0, 999, 999} becomes {1, 0, 4, 2}. The range may have been changed even when
    // the result is false.
    bool GridModel::cutRange(CellRange &r) const
    {
        r.lastRow = std::min(r.lastRow, rowCount() - 1);
        r.lastColumn = std::min(r.lastColumn, columnCount() - 1);
        if (!cellExists(r.firstRow, r.firstColumn))
            return false;
        return r.lastRow >= r.firstRow && r.lastColumn >= r.firstColumn;
    }

    // Takes the range by value, so cutting it leaves the caller's copy alone. Returns false
    // without calling fn when nothing of the range remains.
    template <typename Fn>
    bool GridModel::forRange(CellRange range, Fn fn)
    {
        if (!cutRange(range))
            return false;
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                fn(cellAt(row, column));
        return true;
    }

    bool GridModel::setAlignment(const CellRange &range, int alignment)
    {
        // Any value other than centre or right, unknown ones included, means left.
        const HorizontalAlignment a = alignment == cellalign::Centre ? HorizontalAlignment::Centre
            : alignment == cellalign::Right                          ? HorizontalAlignment::Right
                                                                     : HorizontalAlignment::Left;
        return forRange(range, [a](GridCell &c) { c.alignment = a; });
    }

    bool GridModel::setWordWrap(const CellRange &range, bool on)
    {
        return forRange(range, [on](GridCell &c) { c.wordWrap = on; });
    }

    bool GridModel::setFontHeight(const CellRange &range, int height)
    {
        return forRange(range, [height](GridCell &c) { c.fontHeight = height; });
    }

    bool GridModel::setTextColour(const CellRange &range, std::uint32_t bgr)
    {
        // Only the low 24 bits hold the colour; the top byte is dropped.
        bgr &= 0xFFFFFF;
        return forRange(range, [bgr](GridCell &c) { c.textColour = bgr; });
    }

    bool GridModel::setCellText(int row, int column, const std::string &text)
    {
        if (!cellExists(row, column))
            return false;
        cellAt(row, column).text = text;
        return true;
    }

    // Lets the caller tell the cases apart: false for a cell that does not exist, an empty value
    // for a cell without text, otherwise the text.
    Value GridModel::cellData(int row, int column) const
    {
        if (!cellExists(row, column))
            return false;
        const std::string &text = cell(row, column).text;
        if (text.empty())
            return std::monostate{};
        return text;
    }

    bool GridModel::setCursorCell(int row, int column)
    {
        // Selection and old cursor go first, so a call for a cell that does not exist still leaves
        // the grid with neither.
        clearSelection();
        m_cursor = {};
        if (!cellExists(row, column))
            return false;
        m_cursor = {dataRowFor(row), column};
        return true;
    }

    // Unlike setCursorCell, this keeps the selection, and a refused move leaves the cursor where
    // it was. The row is checked after the shift out of the fixed rows, so the move fails when
    // there are no data rows.
    bool GridModel::moveCursor(int row, int column)
    {
        row = dataRowFor(row);
        if (!cellExists(row, column))
            return false;
        m_cursor = {row, column};
        return true;
    }

    void GridModel::clearSelection()
    {
        if (m_selectedCount > 0)
            for (int row = m_selectionTop; row <= m_selectionBottom; ++row)
                for (GridCell &c : m_rows[static_cast<std::size_t>(row)].cells)
                    c.selected = false;
        m_selectedCount = 0;
        m_selectionTop = 0;
        m_selectionBottom = -1;
    }

    // Adds to the present selection instead of replacing it. The corners may come in either order,
    // and a range that misses the grid changes nothing.
    void GridModel::selectRange(CellRange r)
    {
        r.firstRow = dataRowFor(r.firstRow);
        r.lastRow = dataRowFor(r.lastRow);
        if (r.lastRow < r.firstRow)
            std::swap(r.firstRow, r.lastRow);
        if (r.lastColumn < r.firstColumn)
            std::swap(r.firstColumn, r.lastColumn);
        r.firstColumn = std::max(r.firstColumn, 0);
        if (!cutRange(r))
            return;
        // Marking both end rows makes the band cover the whole range before any flag is set.
        markSelectedRow(r.firstRow);
        markSelectedRow(r.lastRow);
        forRange(r, [this](GridCell &c) { setSelected(c, true); });
    }

    int GridModel::selectionFirstRow() const
    {
        if (m_selectedCount == 0)
            return -1;
        // The band can be wider than the real selection, for example after paste has cleared
        // flags, so the flags themselves are searched.
        for (int row = m_selectionTop; row <= m_selectionBottom; ++row)
            for (const GridCell &c : m_rows[static_cast<std::size_t>(row)].cells)
                if (c.selected)
                    return row;
        return -1;
    }

    int GridModel::selectionLastRow() const
    {
        if (m_selectedCount == 0)
            return -1;
        for (int row = m_selectionBottom; row >= m_selectionTop; --row)
            for (const GridCell &c : m_rows[static_cast<std::size_t>(row)].cells)
                if (c.selected)
                    return row;
        return -1;
    }

    bool GridModel::selectAllCells()
    {
        clearSelection();
        if (rowCount() <= m_design.fixedRows || columnCount() == 0)
            return false;
        selectRange({m_design.fixedRows, 0, rowCount() - 1, columnCount() - 1});
        return true;
    }

    // Copies the smallest rectangle around the selection, with tabs between columns and CR LF
    // between rows. Unselected cells inside it give empty fields, so columns stay aligned: with A1
    // and B2 selected the result is A1, tab, CR LF, tab, B2. Without a selection, out is left
    // untouched.
    bool GridModel::copyText(std::string &out) const
    {
        const int firstRow = selectionFirstRow();
        if (firstRow < 0)
            return false;
        const int lastRow = selectionLastRow();
        int firstColumn = columnCount();
        int lastColumn = -1;
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (cell(row, column).selected)
                {
                    firstColumn = std::min(firstColumn, column);
                    lastColumn = std::max(lastColumn, column);
                }
        out.clear();
        for (int row = firstRow; row <= lastRow; ++row)
        {
            if (row > firstRow)
                out += "\r\n";
            for (int column = firstColumn; column <= lastColumn; ++column)
            {
                if (column > firstColumn)
                    out += '\t';
                const GridCell &c = cell(row, column);
                if (c.selected)
                    out += c.text;
            }
        }
        return true;
    }

    bool GridModel::paste(std::string_view text, CellPos fallbackStart)
    {
        // The cursor may name a row that does not exist, so it is tested before it is preferred to
        // the fallback.
        CellPos start = m_cursor;
        if (!cellExists(start.row, start.column))
            start = fallbackStart;
        if (isHeaderRow(start.row) || !cellExists(start.row, start.column) || !m_design.editable)
            return false;
        // Text ends at the first NUL, if there is one; without one, substr takes everything.
        text = text.substr(0, text.find('\0'));

        int row = start.row;
        std::size_t lineStart = 0;
        while (lineStart < text.size() && row < rowCount())
        {
            std::size_t lineEnd = text.find('\n', lineStart);
            if (lineEnd == std::string_view::npos)
                lineEnd = text.size();
            std::string_view line = text.substr(lineStart, lineEnd - lineStart);
            // The CR is removed only in front of a line feed; a last line without a line feed
            // keeps it.
            if (lineEnd < text.size() && !line.empty() && line.back() == '\r')
                line.remove_suffix(1);

            int column = start.column;
            std::size_t pieceStart = 0;
            // Pieces beyond the last column are dropped, but the column still advances. Each
            // written cell also leaves the selection.
            auto write = [&](std::string_view piece) {
                if (column < columnCount())
                {
                    GridCell &c = cellAt(row, column);
                    c.text.assign(piece);
                    setSelected(c, false);
                }
                ++column;
            };
            // Commas separate cells just as tabs do, so "1,2" fills two cells. An empty piece
            // between separators clears its cell.
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] == '\t' || line[i] == ',')
                {
                    write(line.substr(pieceStart, i - pieceStart));
                    pieceStart = i + 1;
                }
            // Nothing is written after a trailing separator: "a", tab leaves the second cell as it
            // was. An empty line likewise changes nothing but still uses up a row.
            if (pieceStart < line.size())
                write(line.substr(pieceStart));

            ++row;
            lineStart = lineEnd + 1;
        }
        return true;
    }
}
