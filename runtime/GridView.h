#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QLine>
#include <QList>

#include "runtime/GridModel.h"

class QInputMethodEvent;

namespace runtime
{
    class GridEditor;

    // The grid control: draws a GridModel with its header rows fixed on top, lets the user
    // select cells and edit data cells in place, and raises the grid's events.
    //
    // In-place edit: idle (no edit cell, editor hidden) -> editing (startEdit on a typed character,
    // F2, an input method or a double click: the edit cell is the cursor cell, the editor over it) ->
    // finishing (finishEdit: the editor hidden, the text stored, or the old text kept on Esc) ->
    // idle, and only then the cell-edited event, with the cursor still on the edited cell.
    class GridView : public QAbstractScrollArea
    {
        Q_OBJECT

    public:
        explicit GridView(const GridDesign &design = {}, QWidget *parent = nullptr);
        ~GridView() override;

        GridModel &model() { return m_model; }
        const GridModel &model() const { return m_model; }
        // Call after changing the model from outside: sizes, scroll range and picture follow it.
        void refresh();

        // Raised once an in-place edit has ended and its text is stored, before the cursor moves.
        std::function<void()> onCellEdited;
        // Raised for a right-button press before the grid takes it: x, y in the grid's client
        // area, modifiers 1 Ctrl, 2 Shift, 4 Alt.
        std::function<void(int x, int y, int modifiers)> onRightButtonDown;

        bool isEditing() const;
        CellPos editedCell() const { return m_editCell; }
        // Ends an open edit, storing its text and raising the cell-edited event.
        void endEdit();

        bool setCursorCell(int row, int column); // the operation's rule, scrolled into view
        void scrollToCell(int row, int column);
        CellPos topLeftDataCellInView() const;
        bool copySelection();
        bool pasteClipboard();

        // Geometry in viewport coordinates, for tests and the editor.
        QRect cellRect(int row, int column) const; // merged ranges as one rectangle
        CellPos cellAt(const QPoint &viewportPos) const;

    protected:
        bool event(QEvent *e) override;
        void paintEvent(QPaintEvent *e) override;
        void resizeEvent(QResizeEvent *e) override;
        void scrollContentsBy(int dx, int dy) override;
        void keyPressEvent(QKeyEvent *e) override;
        void mousePressEvent(QMouseEvent *e) override;
        void mouseMoveEvent(QMouseEvent *e) override;
        void mouseReleaseEvent(QMouseEvent *e) override;
        void mouseDoubleClickEvent(QMouseEvent *e) override;
        void inputMethodEvent(QInputMethodEvent *e) override;

    private:
        static constexpr qsizetype FaceCacheBytes = 16 << 20;
        enum class EditEnd
        {
            Store,
            Restore
        };
        friend class GridEditor;

        void updateScrollBars();
        int headerHeight() const;
        int rowTop(int row) const; // content y of a row's top (header rows: viewport y)
        int columnLeft(int column) const;
        int rowAtContentY(int y) const; // data rows only
        int columnAtContentX(int x) const;
        void paintCell(QPainter &p, int row, int column, const QRect &rect);
        void paintCellFace(QPainter &p, const QRect &rect, const QColor &background, const QColor &colour,
                           const GridCell &c);
        void drawCellText(QPainter &p, const QRect &rect, const QColor &colour, const GridCell &c) const;
        QFont cellFont(int fontHeight) const;

        QRect editorRect() const;
        void startEdit(const QString *initialText);
        void finishEdit(EditEnd how);
        bool editorKey(QKeyEvent *e);
        // Moves the cursor by a step; extend grows the selection from the anchor.
        void stepCursor(int dRow, int dColumn, bool extend);
        // The data rows wholly in view from the top one on: a page of PageUp and PageDown.
        int visibleDataRowCount() const;
        enum class Pick
        {
            Single,
            Extend,
            Add
        };
        void placeCursor(CellPos cell, Pick pick);
        void relayout();
        void ensureGeometry() const;
        bool canStartEdit() const;

        GridModel m_model;
        mutable std::vector<int> m_dataRowTops; // content y of each data row, plus the total at the end
        mutable std::vector<int> m_columnLefts; // plus the total width at the end
        mutable std::vector<int> m_headerTops;  // plus the header height at the end
        mutable bool m_geometryDirty = true;
        bool m_relayoutPending = false;
        bool m_finishing = false;
        bool m_addingDrag = false;
        CellPos m_anchor;
        bool m_dragging = false;
        GridEditor *m_editor = nullptr;
        CellPos m_editCell;
        std::string m_editOldText;
        QString m_editShownText;
        mutable std::vector<std::pair<int, QFont>> m_fonts;
        QList<QLine> m_gridLines;                           // of the cells painted so far in one pass
        QCache<QByteArray, QImage> m_faces{FaceCacheBytes}; // by what a cell shows and how
        QFont m_facesFont;                                  // the grid's font they were drawn with
    };
}
