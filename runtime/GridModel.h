#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace runtime
{
    struct CellPos
    {
        int row = -1;
        int column = -1;
        bool operator==(const CellPos &) const = default;
    };

    struct CellRange
    {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        bool contains(int row, int column) const
        {
            return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
        }
        bool operator==(const CellRange &) const = default;
    };

    enum class HorizontalAlignment : std::uint8_t
    {
        Left,
        Centre,
        Right
    };

    struct GridCell
    {
        std::string text;             // GBK
        std::uint32_t textColour = 0; // 0xBBGGRR
        int fontHeight = 0;           // 0 the grid's font; > 0 character cell height in pixels; < 0 character height
        HorizontalAlignment alignment = HorizontalAlignment::Left;
        bool wordWrap = false;
        bool selected = false;
    };

    struct GridDesign
    {
        int columns = 10;
        int rows = 2;
        int fixedRows = 2;
        int defaultRowHeight = 24;
        int defaultColumnWidth = 130;
        bool editable = true;
        std::uint32_t gridLineColour = 0xC0C0C0; // all colours 0xBBGGRR
        std::uint32_t textColour = 0x000000;
        std::uint32_t background = 0xFFFFFF;
        std::uint32_t fixedBackground = 0xFFFFFF;
        std::uint32_t selectionBackground = 0xECECEC;
        std::uint32_t selectionTextColour = 0x000000;
    };

    // The grid's cells, formats, merges, sizes, cursor and selection, with the rules of its
    // operations at and beyond its edges. Rows and columns count from 0, header rows included;
    // the first fixedRows rows are the header rows.
    class GridModel
    {
    public:
        explicit GridModel(const GridDesign &design = {});

        const GridDesign &design() const { return m_design; }
        int rowCount() const { return static_cast<int>(m_rows.size()); }
        int columnCount() const { return static_cast<int>(m_columnWidths.size()); }
        int fixedRowCount() const { return m_design.fixedRows; }
        bool cellExists(int row, int column) const;
        bool isHeaderRow(int row) const { return row >= 0 && row < m_design.fixedRows; }

        // The row-count rule: count <= 0 refused; rows from count on removed (the cursor cleared
        // when its row goes, merges cut back or dropped), missing rows added empty, then every row
        // gets the default height. Column widths stay.
        bool setRowCount(int count);
        // Inserts an empty row of the default height before position (0..rowCount).
        bool insertRow(int position);
        bool deleteRow(int row);

        bool mergeCells(const CellRange &range);
        const std::vector<CellRange> &merges() const { return m_merges; }
        // The merged range that holds the cell, or null.
        const CellRange *mergeAt(int row, int column) const;

        bool setRowHeight(int row, int height);
        bool setColumnWidth(int column, int width);
        int rowHeight(int row) const { return m_rows[static_cast<std::size_t>(row)].height; }
        int columnWidth(int column) const { return m_columnWidths[static_cast<std::size_t>(column)]; }

        // Range formats: the last row and column are cut to the grid first.
        bool setAlignment(const CellRange &range, int alignment); // a cellalign code; any other: left
        bool setWordWrap(const CellRange &range, bool on);
        bool setFontHeight(const CellRange &range, int height);
        bool setTextColour(const CellRange &range, std::uint32_t bgr);

        bool setCellText(int row, int column, const std::string &text);
        // The text; none for an empty cell; false for a cell that does not exist.
        Value cellData(int row, int column) const;
        const GridCell &cell(int row, int column) const;

        // The cursor may name row fixedRows of a grid without data rows.
        CellPos cursor() const { return m_cursor; }
        bool hasCursor() const { return m_cursor.row >= 0; }
        // Clears selection and cursor; then, when the cell exists, puts the cursor there
        // (a header row becomes the first data row).
        bool setCursorCell(int row, int column);
        // The view's move: the cursor goes to an existing data cell; the selection stays.
        bool moveCursor(int row, int column);
        void clearCursor() { m_cursor = {}; }

        void clearSelection();
        // Adds the range's cells to the selection, cut to the grid; header rows at either end
        // become the first data row.
        void selectRange(CellRange range);
        bool isSelected(int row, int column) const { return cell(row, column).selected; }
        bool hasSelection() const { return m_selectedCount > 0; }
        int selectionFirstRow() const; // -1 when nothing is selected
        int selectionLastRow() const;
        bool selectAllCells();

        // TAB between fields, CR LF between lines, no closing line break; nothing selected: false.
        bool copyText(std::string &out) const;
        // Writes the text from the cursor cell on, or from fallbackStart (the top-left data cell in
        // view) when there is no cursor in the grid. Stops at a NUL.
        bool paste(std::string_view text, CellPos fallbackStart);

    private:
        struct Row
        {
            int height = 0;
            std::vector<GridCell> cells;
        };
        Row emptyRow() const;
        GridCell &cellAt(int row, int column)
        {
            return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
        }
        void setSelected(GridCell &cell, bool on);
        void markSelectedRow(int row);
        bool cutRange(CellRange &range) const;
        template <typename Fn>
        bool forRange(CellRange range, Fn fn);
        int dataRowFor(int row) const;

        GridDesign m_design;
        std::vector<Row> m_rows;
        std::vector<int> m_columnWidths;
        std::vector<CellRange> m_merges;
        CellPos m_cursor;
        std::size_t m_selectedCount = 0;
        // Rows outside [m_selectionTop, m_selectionBottom] hold no selected cell.
        int m_selectionTop = 0;
        int m_selectionBottom = -1;
    };
}
