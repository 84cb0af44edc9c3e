/*
 * Paints a GridModel in a scroll area and turns key, mouse and input-method events into cursor
 * moves, selections, clipboard actions and in-place edits. Header rows stay at the top while data
 * rows scroll beneath them, so the two have separate offset tables. A change of rows or sizes must
 * be followed by refresh, which marks the tables stale and queues one relayout. User cursor moves
 * meet in placeCursor, which keeps cursor, anchor and selection in step. A single editor serves
 * all cells, and finishEdit closes it, stores the text and raises onCellEdited last.
 */
#include "runtime/GridView.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include "runtime/QtConvert.h"
#include "runtime/Runtime.h"

namespace runtime
{
    namespace
    {
        // Shift is left out on purpose: shifted letters and Shift+Tab still count as plain keys.
        bool hasCommandModifier(const QKeyEvent *e)
        {
            return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        }

        bool isCopyKey(const QKeyEvent *e)
        {
            // The keypad flag is dropped so that Insert on the keypad matches too. The comparison
            // is exact, so Ctrl+Shift+C is no copy key.
            const auto mods = e->modifiers() & ~Qt::KeypadModifier;
            return mods == Qt::ControlModifier && (e->key() == Qt::Key_C || e->key() == Qt::Key_Insert);
        }

        bool isPasteKey(const QKeyEvent *e)
        {
            const auto mods = e->modifiers() & ~Qt::KeypadModifier;
            return (mods == Qt::ControlModifier && e->key() == Qt::Key_V)
                || (mods == Qt::ShiftModifier && e->key() == Qt::Key_Insert);
        }

        // Left leaves the switch for the shared return, which also serves a value outside the
        // enum.
        Qt::Alignment horizontalFlag(HorizontalAlignment a)
        {
            switch (a)
            {
            case HorizontalAlignment::Centre:
                return Qt::AlignHCenter;
            case HorizontalAlignment::Right:
                return Qt::AlignRight;
            case HorizontalAlignment::Left:
                break;
            }
            return Qt::AlignLeft;
        }

        constexpr int TextMargin = 2;
    }

    // The in-place editor. It claims only plain editing keys, so that the window's menu keys
    // (Ctrl+A, Ctrl+X, F1, ...) still reach their commands while a cell is being edited.
    class GridEditor : public QLineEdit
    {
        Q_OBJECT

    public:
        // A child of the viewport, so the viewport coordinates of editorRect apply directly and
        // the editor is clipped at the viewport's edges.
        explicit GridEditor(GridView *view)
            : QLineEdit(view->viewport())
            , m_view(view)
        {
            setFrame(false);
            hide();
        }

    protected:
        bool event(QEvent *e) override
        {
            // Accepting the override makes Qt deliver the key here instead of matching it against
            // shortcuts. A key left unaccepted still arrives as a key press when no shortcut takes
            // it.
            if (e->type() == QEvent::ShortcutOverride)
            {
                auto *ke = static_cast<QKeyEvent *>(e);
                const bool functionKey = ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F35;
                ke->setAccepted(!hasCommandModifier(ke) && !functionKey);
                return true;
            }
            // Caught before the base class sees it, because QWidget would use Tab to move the
            // focus. editorKey may have run a handler that deleted the view and this editor, so
            // nothing here is touched once it returns true.
            if (e->type() == QEvent::KeyPress)
            {
                auto *ke = static_cast<QKeyEvent *>(e);
                if (m_view->editorKey(ke))
                    return true;
            }
            return QLineEdit::event(e);
        }

        void keyPressEvent(QKeyEvent *e) override
        {
            QLineEdit::keyPressEvent(e);
            e->accept(); // keys the line does not use must not move the grid's cursor meanwhile
        }

        void focusOutEvent(QFocusEvent *e) override
        {
            QLineEdit::focusOutEvent(e);
            // The line's own context menu takes the focus with the popup reason and must not close
            // the edit. When finishEdit moves the focus itself, m_editCell is already cleared, so
            // the edit is not ended twice.
            if (e->reason() != Qt::PopupFocusReason && m_view->isEditing())
                m_view->endEdit();
        }

    private:
        GridView *m_view;
    };

    GridView::GridView(const GridDesign &design, QWidget *parent)
        : QAbstractScrollArea(parent)
        , m_model(design)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
        // Qt no longer erases the viewport before a paint, so paintEvent has to fill the whole
        // area itself.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        viewport()->setMouseTracking(false);
        m_editor = new GridEditor(this);
        // While no cell is edited, focus given to the hidden editor goes to the grid. startEdit
        // lifts this and finishEdit restores it.
        m_editor->setFocusProxy(this);
        refresh();
    }

    GridView::~GridView()
    {
        // No event from an edit that ends only because the grid goes.
        m_editCell = {};
        // Deleted here and not by the base class's child cleanup: the editor calls back into the
        // view when it loses the focus, and the view's members must still exist then.
        delete m_editor;
    }

    // Must follow a change of rows, heights or widths. The offsets are marked stale at once, so a
    // lookup before the queued relayout already works with the new sizes.
    void GridView::refresh()
    {
        m_geometryDirty = true;
        if (isEditing() && !m_model.cellExists(m_editCell.row, m_editCell.column))
        {
            // The edited cell went with its row: nothing is left to store the text in.
            m_editCell = {};
            m_editor->hide();
            m_editor->setFocusProxy(this);
        }
        // A whole viewport update per batch of changes: a fund of many rows is filled cell by cell.
        if (!m_relayoutPending)
        {
            // Further calls before the relayout runs add nothing to the queue: a thousand cell
            // writes in a row cost one relayout.
            m_relayoutPending = true;
            QMetaObject::invokeMethod(this, &GridView::relayout, Qt::QueuedConnection);
            viewport()->update();
        }
    }

    void GridView::relayout()
    {
        // Cleared first, so that a refresh arriving during this call queues another pass instead
        // of being lost.
        m_relayoutPending = false;
        ensureGeometry();
        updateScrollBars();
        viewport()->update();
        // Comes after the scroll bars, because a changed range can move the scroll value from
        // which editorRect is computed.
        if (isEditing())
            m_editor->setGeometry(editorRect());
    }

    // Builds running offsets that start with 0 and end with the total, so each table has one entry
    // more than it has rows or columns. Data rows count from 0 again: header rows of 24 and 24 and
    // data rows of 24 and 30 give 0, 24, 48 and 0, 24, 54.
    void GridView::ensureGeometry() const
    {
        if (!m_geometryDirty)
            return;
        m_geometryDirty = false;
        // A grid may hold fewer rows than its design has header rows; without the limit the loop
        // would ask for heights of rows that do not exist.
        const int fixed = std::min(m_model.fixedRowCount(), m_model.rowCount());
        m_headerTops.assign(1, 0);
        for (int row = 0; row < fixed; ++row)
            m_headerTops.push_back(m_headerTops.back() + m_model.rowHeight(row));
        m_dataRowTops.assign(1, 0);
        m_dataRowTops.reserve(static_cast<std::size_t>(m_model.rowCount() - fixed + 1));
        for (int row = fixed; row < m_model.rowCount(); ++row)
            m_dataRowTops.push_back(m_dataRowTops.back() + m_model.rowHeight(row));
        m_columnLefts.assign(1, 0);
        for (int column = 0; column < m_model.columnCount(); ++column)
            m_columnLefts.push_back(m_columnLefts.back() + m_model.columnWidth(column));
    }

    void GridView::updateScrollBars()
    {
        ensureGeometry();
        const int dataHeight = std::max(0, viewport()->height() - headerHeight());
        // The range ends where the last row touches the bottom edge: 480 pixels of rows in a data
        // area of 300 give 0 to 180. Rows that fit give 0 to 0. Qt pulls the current value back
        // when the range shrinks.
        verticalScrollBar()->setRange(0, std::max(0, m_dataRowTops.back() - dataHeight));
        verticalScrollBar()->setPageStep(std::max(1, dataHeight));
        verticalScrollBar()->setSingleStep(std::max(1, m_model.design().defaultRowHeight));
        horizontalScrollBar()->setRange(0, std::max(0, m_columnLefts.back() - viewport()->width()));
        horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
        horizontalScrollBar()->setSingleStep(std::max(1, m_model.design().defaultColumnWidth / 4));
    }

    int GridView::headerHeight() const
    {
        ensureGeometry();
        return m_headerTops.back();
    }

    // The origin depends on the row: header rows are measured from the top of the viewport, data
    // rows from the start of the scrolled content. To place a data row, a caller adds
    // headerHeight() and subtracts the scroll value.
    int GridView::rowTop(int row) const
    {
        ensureGeometry();
        const int fixed = m_model.fixedRowCount();
        if (row < fixed)
            return m_headerTops[static_cast<std::size_t>(std::min(row, static_cast<int>(m_headerTops.size()) - 1))];
        return m_dataRowTops[static_cast<std::size_t>(row - fixed)];
    }

    // Also accepts columnCount(), which gives the total width; cellRect needs that for the right
    // edge of the last column.
    int GridView::columnLeft(int column) const
    {
        ensureGeometry();
        return m_columnLefts[static_cast<std::size_t>(column)];
    }

    int GridView::rowAtContentY(int y) const
    {
        ensureGeometry();
        if (y < 0 || y >= m_dataRowTops.back())
            return -1;
        // Finds the first top beyond y and steps back one. With tops 0, 24, 54 and two header
        // rows, y = 24 stops at the third entry and gives 2 - 1 + 2 = row 3. Of rows sharing a
        // top, the last is taken, so a row of height 0 is not hit.
        auto it = std::upper_bound(m_dataRowTops.begin(), m_dataRowTops.end(), y);
        return static_cast<int>(it - m_dataRowTops.begin()) - 1 + m_model.fixedRowCount();
    }

    int GridView::columnAtContentX(int x) const
    {
        ensureGeometry();
        if (x < 0 || x >= m_columnLefts.back())
            return -1;
        auto it = std::upper_bound(m_columnLefts.begin(), m_columnLefts.end(), x);
        return static_cast<int>(it - m_columnLefts.begin()) - 1;
    }

    // The result is in viewport coordinates and may lie partly or wholly outside the view. Any
    // cell of a merged range gives the rectangle of the whole range; a cell that does not exist
    // gives an empty one.
    QRect GridView::cellRect(int row, int column) const
    {
        if (!m_model.cellExists(row, column))
            return {};
        CellRange r{row, column, row, column};
        if (const CellRange *m = m_model.mergeAt(row, column))
            r = *m;
        const bool header = m_model.isHeaderRow(r.firstRow);
        // A data row with top 24 under a header of 48, scrolled by 10, lands at 24 + 48 - 10 = 62.
        // Header rows ignore the vertical scroll.
        const int y0 = rowTop(r.firstRow) + (header ? 0 : headerHeight() - verticalScrollBar()->value());
        // Adds the last row's own height instead of taking the top of the row after it: after the
        // last header row that top comes from the data table, which starts again at 0.
        const int height = rowTop(r.lastRow) - rowTop(r.firstRow) + m_model.rowHeight(r.lastRow);
        const int x0 = columnLeft(r.firstColumn) - horizontalScrollBar()->value();
        const int width = columnLeft(r.lastColumn + 1) - columnLeft(r.firstColumn);
        return {x0, y0, width, height};
    }

    // Gives the default position with row -1 when the point lies on no cell. A point in a merged
    // range gives the range's first cell, whose text is the one painted there.
    CellPos GridView::cellAt(const QPoint &pos) const
    {
        const int column = columnAtContentX(pos.x() + horizontalScrollBar()->value());
        if (column < 0 || pos.y() < 0)
            return {};
        int row = -1;
        if (pos.y() < headerHeight())
        {
            // Header rows do not scroll, so the viewport's y is looked up as it is; only the data
            // branch adds the scroll value.
            auto it = std::upper_bound(m_headerTops.begin(), m_headerTops.end(), pos.y());
            row = static_cast<int>(it - m_headerTops.begin()) - 1;
        }
        else
        {
            row = rowAtContentY(pos.y() - headerHeight() + verticalScrollBar()->value());
        }
        if (row < 0)
            return {};
        if (const CellRange *m = m_model.mergeAt(row, column))
            return {m->firstRow, m->firstColumn};
        return {row, column};
    }

    // A cell cut by the top or left edge counts as in view. Without data rows or columns the row
    // is -1.
    CellPos GridView::topLeftDataCellInView() const
    {
        const int row = rowAtContentY(verticalScrollBar()->value());
        const int column = columnAtContentX(horizontalScrollBar()->value());
        if (row < 0 || column < 0)
            return {};
        return {row, column};
    }

    void GridView::scrollToCell(int row, int column)
    {
        if (!m_model.cellExists(row, column))
            return;
        ensureGeometry();
        // A queued relayout may not have run yet. With the old range still set, the scroll bar
        // would clamp the new value and a freshly added row could stay out of view.
        updateScrollBars();
        if (!m_model.isHeaderRow(row))
        {
            const int top = rowTop(row);
            const int bottom = top + m_model.rowHeight(row);
            const int height = std::max(0, viewport()->height() - headerHeight());
            QScrollBar *v = verticalScrollBar();
            // Scrolls no further than needed. With a data area of 100, a row from 90 to 130
            // scrolls to min(90, 30) = 30. A row taller than the area, 90 to 230, scrolls to
            // min(90, 130) = 90, so its top shows rather than its end.
            if (top < v->value())
                v->setValue(top);
            else if (bottom > v->value() + height)
                v->setValue(std::min(top, bottom - height));
        }
        const int left = columnLeft(column);
        const int right = left + m_model.columnWidth(column);
        QScrollBar *h = horizontalScrollBar();
        if (left < h->value())
            h->setValue(left);
        else if (right > h->value() + viewport()->width())
            h->setValue(std::min(left, right - viewport()->width()));
    }

    // Fonts are kept by the requested height, not by the resulting pixel size, so the measuring
    // below is done once per height.
    QFont GridView::cellFont(int fontHeight) const
    {
        if (fontHeight == 0)
            return font();
        for (const auto &[height, f] : m_fonts)
            if (height == fontHeight)
                return f;
        QFont f = font();
        if (fontHeight < 0)
        {
            // A negative height already is the em size and needs no measuring.
            f.setPixelSize(-fontHeight);
        }
        else
        {
            // A positive height is the character cell (ascent + descent), not the em size.
            f.setPixelSize(fontHeight);
            const int cellHeight = QFontMetrics(f).height();
            // Scales the em size by wanted over measured height, rounded to nearest. A request of
            // 16 that measures 19 gives (256 + 9) / 19 = 13. The lower limit of 1 keeps the size
            // valid for tiny requests.
            if (cellHeight > 0 && cellHeight != fontHeight)
                f.setPixelSize(std::max(1, (fontHeight * fontHeight + cellHeight / 2) / cellHeight));
        }
        m_fonts.emplace_back(fontHeight, f);
        return f;
    }

    void GridView::paintCell(QPainter &p, int row, int column, const QRect &rect)
    {
        const GridDesign &d = m_model.design();
        const GridCell &c = m_model.cell(row, column);
        const bool header = m_model.isHeaderRow(row);
        QColor background = colourFromBgr(header ? d.fixedBackground : d.background);
        QColor text = colourFromBgr(c.textColour);
        // Selection colours replace the cell's own text colour and also the header background.
        if (c.selected)
        {
            background = colourFromBgr(d.selectionBackground);
            text = colourFromBgr(d.selectionTextColour);
        }
        // The text of the cell being edited is left out, so that the old text does not show around
        // the editor.
        const bool showsText = !c.text.empty() && !(isEditing() && m_editCell == CellPos{row, column});
        if (showsText)
            paintCellFace(p, rect, background, text, c);
        else
            p.fillRect(rect, background);
        // Drawn together once the cells are: no cell paints over another's lines.
        m_gridLines.append(QLine(rect.right(), rect.top(), rect.right(), rect.bottom()));
        // The lines take the last pixel column and row of the rectangle, so neighbouring cells
        // share a single line between them.
        m_gridLines.append(QLine(rect.left(), rect.bottom(), rect.right(), rect.bottom()));
        if (m_model.cursor() == CellPos{row, column})
        {
            p.setPen(QColor(Qt::black));
            // A one-pixel pen draws one pixel beyond the rectangle's size, so taking off 2 puts
            // the frame just inside the grid lines: in a cell 100 wide it covers pixels 0 to 98
            // and the line keeps 99.
            p.drawRect(rect.adjusted(0, 0, -2, -2));
        }
    }

    void GridView::drawCellText(QPainter &p, const QRect &rect, const QColor &colour, const GridCell &c) const
    {
        p.setPen(colour);
        p.setFont(cellFont(c.fontHeight));
        // Keeps the margin on both sides and the grid line free: a cell 130 wide leaves 125 pixels
        // for text.
        const QRect textRect = rect.adjusted(TextMargin, 0, -1 - TextMargin, -1);
        const int flags = horizontalFlag(c.alignment) | Qt::AlignVCenter
            | (c.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        p.drawText(textRect, flags, qtFromGbk(c.text));
    }

    // Shaping and drawing a cell's text costs more than all else a paint does, and every update
    // paints every cell in view. So a cell's background and text are drawn once into an image of
    // the target's own format and resolution, and copied while they stay the same: opaque, drawn
    // by the same calls, the copy holds the pixels that drawing in place would give.
    void GridView::paintCellFace(QPainter &p, const QRect &rect, const QColor &background, const QColor &colour,
                                 const GridCell &c)
    {
        const QTransform device = p.deviceTransform();
        auto *target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
        // The device type is checked before the cast, because the painter may also draw on
        // something that is no QImage. In that case the cell is drawn in place.
        const auto *image = target && target->devType() == QInternal::Image ? static_cast<const QImage *>(target)
                                                                            : nullptr;
        // The formats of a backing store, whose pixels are the same whether drawn or copied.
        const bool copyable = image
            && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied)
            && image->devicePixelRatio() == 1.0 && device.type() <= QTransform::TxTranslate
            && device.dx() == std::floor(device.dx()) && device.dy() == std::floor(device.dy()) && !rect.isEmpty();
        if (!copyable)
        {
            p.fillRect(rect, background);
            drawCellText(p, rect, colour, c);
            return;
        }
        // The key is the text's bytes followed by ten integers. That tail has a fixed size, so
        // texts of different length cannot run into the numbers. A new cell property that changes
        // the pixels has to be added here, or an old face would be shown for it.
        QByteArray key(c.text.data(), static_cast<qsizetype>(c.text.size()));
        const int numbers[] = {rect.width(),
                               rect.height(),
                               c.fontHeight,
                               static_cast<int>(c.alignment),
                               c.wordWrap ? 1 : 0,
                               static_cast<int>(background.rgba()),
                               static_cast<int>(colour.rgba()),
                               static_cast<int>(image->format()),
                               image->dotsPerMeterX(),
                               image->dotsPerMeterY()};
        key.append(reinterpret_cast<const char *>(numbers), sizeof numbers);
        if (const QImage *face = m_faces.object(key))
        {
            p.drawImage(rect.topLeft(), *face);
            return;
        }
        auto *face = new QImage(rect.size(), image->format());
        // The resolution must match the target's, since fonts sized in points take their pixel
        // size from it.
        face->setDotsPerMeterX(image->dotsPerMeterX());
        face->setDotsPerMeterY(image->dotsPerMeterY());
        {
            // The inner block ends this painter before the finished image is drawn and handed to
            // the cache.
            QPainter painter(face);
            painter.setLayoutDirection(p.layoutDirection());
            painter.setRenderHints(p.renderHints());
            const QRect local(QPoint(0, 0), rect.size());
            painter.fillRect(local, background);
            drawCellText(painter, local, colour, c);
        }
        // Drawn before the insert: the cache takes ownership and may delete a face at once when
        // its cost exceeds the limit.
        p.drawImage(rect.topLeft(), *face);
        m_faces.insert(key, face, static_cast<qsizetype>(face->sizeInBytes()));
    }

    void GridView::paintEvent(QPaintEvent *)
    {
        ensureGeometry();
        // The face key does not include the widget's font, so a change of font has to empty the
        // cache.
        if (m_facesFont != font())
        {
            m_faces.clear();
            m_facesFont = font();
        }
        QPainter p(viewport());
        const QRect area = viewport()->rect();
        p.fillRect(area, colourFromBgr(m_model.design().background));
        if (m_model.columnCount() == 0)
            return;

        const int scrollX = horizontalScrollBar()->value();
        const int firstColumn = std::max(0, columnAtContentX(scrollX));
        // -1 means that the right edge of the view lies beyond the last column, so the columns run
        // to the end.
        int lastColumn = columnAtContentX(scrollX + area.width() - 1);
        if (lastColumn < 0)
            lastColumn = m_model.columnCount() - 1;

        std::vector<const CellRange *> drawnMerges;
        // Paints one band of rows and then its grid lines under the clip set by the caller. The
        // line list is emptied afterwards, so that data lines are not drawn again over the header.
        auto paintRows = [&](int firstRow, int lastRow) {
            for (int row = firstRow; row <= lastRow; ++row)
                for (int column = firstColumn; column <= lastColumn; ++column)
                {
                    // A merged range is painted whole when the first of its cells in view is met,
                    // even if its top-left cell is scrolled out; the clip cuts off the rest. The
                    // pointers identify the ranges, which holds because painting does not change
                    // the model.
                    const CellRange *m = m_model.mergeAt(row, column);
                    if (m)
                    {
                        if (std::find(drawnMerges.begin(), drawnMerges.end(), m) != drawnMerges.end())
                            continue;
                        drawnMerges.push_back(m);
                        paintCell(p, m->firstRow, m->firstColumn, cellRect(m->firstRow, m->firstColumn));
                    }
                    else
                    {
                        paintCell(p, row, column, cellRect(row, column));
                    }
                }
            p.setPen(colourFromBgr(m_model.design().gridLineColour));
            p.drawLines(m_gridLines);
            m_gridLines.clear();
        };

        const int header = headerHeight();
        const int scrollY = verticalScrollBar()->value();
        const int firstDataRow = rowAtContentY(scrollY);
        if (firstDataRow >= 0)
        {
            int lastDataRow = rowAtContentY(scrollY + std::max(0, area.height() - header) - 1);
            if (lastDataRow < 0)
                lastDataRow = m_model.rowCount() - 1;
            // A row scrolled halfway out starts above the data area, and without the clip it would
            // paint into the header.
            p.setClipRect(QRect(0, header, area.width(), area.height() - header));
            paintRows(firstDataRow, lastDataRow);
        }
        p.setClipRect(QRect(0, 0, area.width(), header));
        // Gives -1 for a grid without rows or header rows, and the loop then paints nothing.
        paintRows(0, std::min(m_model.fixedRowCount(), m_model.rowCount()) - 1);
    }

    void GridView::resizeEvent(QResizeEvent *e)
    {
        QAbstractScrollArea::resizeEvent(e);
        updateScrollBars();
    }

    // The whole viewport is painted again instead of being shifted, because the header rows stay
    // in place while the data rows move.
    void GridView::scrollContentsBy(int, int)
    {
        if (isEditing())
            m_editor->setGeometry(editorRect());
        viewport()->update();
    }

    QRect GridView::editorRect() const
    {
        return cellRect(m_editCell.row, m_editCell.column).adjusted(0, 0, -1, -1); // inside the grid lines
    }

    bool GridView::isEditing() const
    {
        // m_editCell is the one mark of an open edit. The rest of the class tests it and not the
        // editor's visibility.
        return m_editCell.row >= 0;
    }

    bool GridView::canStartEdit() const
    {
        const CellPos c = m_model.cursor();
        // The cursor may name a row that is not there: with two header rows and no data rows it
        // can stand on row 2. Hence the check that the cell exists.
        return m_model.design().editable && !isEditing() && !m_model.isHeaderRow(c.row)
            && m_model.cellExists(c.row, c.column);
    }

    // Null keeps the cell's text for editing, as F2 and a double click do. A given text replaces
    // it, as typing over a cell does.
    void GridView::startEdit(const QString *initialText)
    {
        if (!canStartEdit())
            return;
        m_editCell = m_model.cursor();
        const GridCell &c = m_model.cell(m_editCell.row, m_editCell.column);
        m_editOldText = c.text;
        // The text as shown is kept beside the stored GBK bytes, so that finishEdit can tell an
        // untouched text from a changed one without comparing across encodings.
        m_editShownText = qtFromGbk(c.text);
        // Scrolls before the editor is placed, because editorRect depends on the scroll values.
        scrollToCell(m_editCell.row, m_editCell.column);
        m_editor->setFont(cellFont(c.fontHeight));
        m_editor->setAlignment(horizontalFlag(c.alignment) | Qt::AlignVCenter);
        m_editor->setText(initialText ? *initialText : m_editShownText);
        m_editor->setGeometry(editorRect());
        // With the proxy still set, the setFocus call below would give the focus to the grid
        // instead of the editor.
        m_editor->setFocusProxy(nullptr);
        m_editor->show();
        m_editor->setFocus(Qt::OtherFocusReason);
        viewport()->update();
    }

    void GridView::endEdit()
    {
        finishEdit(EditEnd::Store);
    }

    // Does nothing when no edit is open, so callers need not check first. Restoring writes the old
    // text back and raises the event as well, so Escape reaches the handler too.
    void GridView::finishEdit(EditEnd how)
    {
        if (!isEditing() || m_finishing)
            return;
        m_finishing = true;
        const CellPos cell = m_editCell;
        std::string text = m_editOldText;
        // An untouched text keeps its original bytes and does not pass through the conversion to
        // Unicode and back.
        if (how == EditEnd::Store && m_editor->text() != m_editShownText)
            text = gbkFromQt(m_editor->text());
        // Cleared before the focus moves: the editor's focus-out handler asks isEditing and would
        // otherwise try to end the same edit again.
        m_editCell = {};
        // The focus is moved by hand, because Qt would pass it on to some other widget when a
        // focused editor is hidden.
        if (m_editor->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_editor->hide();
        // Whoever hands the focus back to a closed editor (the menu bar leaving its keyboard
        // mode) reaches the grid.
        m_editor->setFocusProxy(this);
        m_finishing = false;
        m_model.setCellText(cell.row, cell.column, text);
        viewport()->update();
        // Stays last, with the text stored and the editor closed. The handler may delete this
        // view, so no member may be used after it, and callers that go on working hold a QPointer.
        if (onCellEdited)
            onCellEdited();
    }

    // True means that the key is used up. Enter, Tab, Backtab and Escape end the edit; other keys
    // go on to the line.
    bool GridView::editorKey(QKeyEvent *e)
    {
        const int key = e->key();
        if (hasCommandModifier(e))
            return false;
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab
            && key != Qt::Key_Escape)
            return false;
        e->accept();
        QPointer<GridView> self(this);
        finishEdit(key == Qt::Key_Escape ? EditEnd::Restore : EditEnd::Store);
        if (!self)
            return true;
        // The cursor moves after the event, so the handler still finds it on the edited cell.
        // Escape matches no branch and leaves it there.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            stepCursor(1, 0, false);
        else if (key == Qt::Key_Tab)
            stepCursor(0, 1, false);
        else if (key == Qt::Key_Backtab)
            stepCursor(0, -1, false);
        return true;
    }

    bool GridView::setCursorCell(int row, int column)
    {
        const bool ok = m_model.setCursorCell(row, column);
        // Taken over on failure as well: the model has then cleared its cursor, and an old anchor
        // would let a later Shift selection start from a cell no longer current.
        m_anchor = m_model.cursor();
        if (ok)
            scrollToCell(m_model.cursor().row, m_model.cursor().column);
        viewport()->update();
        return ok;
    }

    // Single replaces the selection, Add keeps it and adds the cell, and both set the anchor.
    // Extend selects from the anchor to the cell and leaves the anchor where it is; without an
    // anchor it adds the cell and sets the anchor there. A cell refused by the model changes
    // nothing.
    void GridView::placeCursor(CellPos cell, Pick pick)
    {
        if (!m_model.moveCursor(cell.row, cell.column))
            return;
        const CellPos cursor = m_model.cursor();
        if (pick == Pick::Extend && m_anchor.row >= 0)
        {
            // A drag begun with Ctrl keeps what was selected before it.
            if (!m_addingDrag)
                m_model.clearSelection();
            m_model.selectRange({m_anchor.row, m_anchor.column, cursor.row, cursor.column});
        }
        else
        {
            if (pick == Pick::Single)
                m_model.clearSelection();
            m_model.selectRange({cursor.row, cursor.column, cursor.row, cursor.column});
            m_anchor = cursor;
        }
        scrollToCell(cursor.row, cursor.column);
        viewport()->update();
    }

    void GridView::stepCursor(int dRow, int dColumn, bool extend)
    {
        CellPos c = m_model.cursor();
        // Without a cursor the first step does not move: it puts the cursor on the top-left data
        // cell in view.
        if (!m_model.cellExists(c.row, c.column))
        {
            placeCursor(topLeftDataCellInView(), Pick::Single);
            return;
        }
        c.row = std::clamp(c.row + dRow, m_model.fixedRowCount(), m_model.rowCount() - 1);
        // Clamping lets callers pass oversized steps. End passes the column count: from column 3
        // of 10, 3 + 10 = 13 becomes 9.
        c.column = std::clamp(c.column + dColumn, 0, m_model.columnCount() - 1);
        placeCursor(c, extend ? Pick::Extend : Pick::Single);
    }

    // Counts the rows wholly in view, the step of the page keys. With rows of 24, a scroll value
    // of 10 and a data area of 100, the first row is cut and the next three end at 48, 72 and 96,
    // within 110, which gives 3. At least 1, so that paging still moves in a very low view.
    int GridView::visibleDataRowCount() const
    {
        ensureGeometry();
        const int top = verticalScrollBar()->value();
        const int bottom = top + std::max(0, viewport()->height() - headerHeight());
        int first = rowAtContentY(top);
        if (first >= 0 && rowTop(first) < top)
            ++first; // cut at the top: not wholly in view
        int count = 0;
        if (first >= 0)
            for (int row = first; row < m_model.rowCount() && rowTop(row) + m_model.rowHeight(row) <= bottom; ++row)
                ++count;
        return std::max(1, count);
    }

    bool GridView::copySelection()
    {
        std::string text;
        // With nothing selected the clipboard keeps its content.
        if (!m_model.copyText(text))
            return false;
        SetClipboardText(text);
        return true;
    }

    bool GridView::pasteClipboard()
    {
        const std::optional<std::string> text = GetClipboardText();
        if (!text)
            return false;
        const bool ok = m_model.paste(*text, topLeftDataCellInView());
        viewport()->update();
        return ok;
    }

    bool GridView::event(QEvent *e)
    {
        if (e->type() == QEvent::ShortcutOverride)
        {
            // Only the grid's own clipboard keys; every other key is left to the window's shortcuts.
            auto *ke = static_cast<QKeyEvent *>(e);
            // Without a cursor, or during an edit, the keys stay unaccepted here and the window's
            // shortcuts may take them.
            ke->setAccepted(!isEditing() && m_model.hasCursor() && (isCopyKey(ke) || isPasteKey(ke)));
            return true;
        }
        if (e->type() == QEvent::KeyPress)
        {
            auto *ke = static_cast<QKeyEvent *>(e);
            // Passed on directly, because the base class would use Tab to move the focus to
            // another widget.
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            {
                keyPressEvent(ke);
                return true;
            }
        }
        return QAbstractScrollArea::event(e);
    }

    void GridView::keyPressEvent(QKeyEvent *e)
    {
        if (isCopyKey(e) || isPasteKey(e))
        {
            if (m_model.hasCursor())
            {
                if (isCopyKey(e))
                    copySelection();
                else
                    pasteClipboard();
            }
            // Accepted even without a cursor, so that the key does not travel on to the parent
            // widget.
            e->accept();
            return;
        }
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        // Ctrl+Home goes to the first data cell below the header rows, Ctrl+End to the last cell
        // of the grid.
        if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
            && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End))
        {
            if (e->key() == Qt::Key_Home)
                placeCursor({m_model.fixedRowCount(), 0}, Pick::Single);
            else
                placeCursor({m_model.rowCount() - 1, m_model.columnCount() - 1}, Pick::Single);
            return;
        }
        const int pageRows = visibleDataRowCount();
        if (!hasCommandModifier(e))
        {
            switch (e->key())
            {
            case Qt::Key_Up:
                stepCursor(-1, 0, shift);
                return;
            case Qt::Key_Down:
                stepCursor(1, 0, shift);
                return;
            case Qt::Key_Left:
                stepCursor(0, -1, shift);
                return;
            case Qt::Key_Right:
                stepCursor(0, 1, shift);
                return;
            case Qt::Key_PageUp:
                stepCursor(-pageRows, 0, shift);
                return;
            case Qt::Key_PageDown:
                stepCursor(pageRows, 0, shift);
                return;
            case Qt::Key_Home:
                stepCursor(0, -m_model.columnCount(), shift);
                return;
            case Qt::Key_End:
                stepCursor(0, m_model.columnCount(), shift);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter and Tab pass false for extend, so Shift held with them does not stretch
                // the selection.
                stepCursor(1, 0, false);
                return;
            case Qt::Key_Tab:
                stepCursor(0, 1, false);
                return;
            case Qt::Key_Backtab:
                stepCursor(0, -1, false);
                return;
            case Qt::Key_F2:
                startEdit(nullptr);
                return;
            case Qt::Key_Escape:
                // An ignored key goes on to the parent widget.
                e->ignore();
                return; // the window's close request
            default:
                break;
            }
            const QString text = e->text();
            // Backspace, Delete and other control characters are not printable, so they do not
            // open the editor. The typed text becomes the editor's content in place of the cell's.
            if (!text.isEmpty() && text.at(0).isPrint() && canStartEdit())
            {
                startEdit(&text);
                return;
            }
        }
        e->ignore();
    }

    void GridView::inputMethodEvent(QInputMethodEvent *e)
    {
        if (!canStartEdit())
        {
            e->ignore();
            return;
        }
        const QString empty;
        // Opens an empty editor and forwards the same event to it, so that the first part of a
        // composed text is not lost.
        startEdit(&empty);
        QCoreApplication::sendEvent(m_editor, e);
    }

    void GridView::mousePressEvent(QMouseEvent *e)
    {
        if (e->button() == Qt::RightButton)
        {
            const QPoint pos = e->position().toPoint();
            if (onRightButtonDown)
                onRightButtonDown(pos.x(), pos.y(), modifierBits(e->modifiers()));
            e->accept(); // a right press moves neither cursor nor selection
            return;
        }
        if (e->button() != Qt::LeftButton)
        {
            e->ignore();
            return;
        }
        QPointer<GridView> self(this);
        // Stores an open edit before the click is evaluated. Its handler may delete the view,
        // hence the QPointer, or change the rows, which is why the cell is looked up afterwards.
        finishEdit(EditEnd::Store);
        if (!self)
            return;
        setFocus(Qt::MouseFocusReason);
        const CellPos cell = cellAt(e->position().toPoint());
        if (cell.row < 0 || m_model.isHeaderRow(cell.row))
            return;
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        // Set before placeCursor, which reads it: a click with Ctrl and Shift extends and keeps
        // the earlier selection. Shift decides over Ctrl in the choice of the pick.
        m_addingDrag = ctrl;
        placeCursor(cell, shift ? Pick::Extend : ctrl ? Pick::Add : Pick::Single);
        // Reached only after a press on a data cell, so a drag that begins on a header row or
        // beside the cells selects nothing.
        m_dragging = true;
    }

    void GridView::mouseMoveEvent(QMouseEvent *e)
    {
        if (!m_dragging || !(e->buttons() & Qt::LeftButton))
            return;
        // The offset tables are read directly below, so they have to be current first.
        ensureGeometry();
        // Past the edges the nearest cell counts, so a drag can run beyond the picture.
        const QPoint pos = e->position().toPoint();
        // The limit is the last pixel inside the columns: for a width of 1300 it is 1299, since
        // 1300 would already give no column. In a grid without data rows the lookup still yields
        // -1 and the move is dropped.
        const int contentX = std::clamp(pos.x() + horizontalScrollBar()->value(), 0,
                                        std::max(0, m_columnLefts.back() - 1));
        const int contentY = std::clamp(pos.y() - headerHeight() + verticalScrollBar()->value(), 0,
                                        std::max(0, m_dataRowTops.back() - 1));
        const int row = rowAtContentY(contentY);
        const int column = columnAtContentX(contentX);
        if (row >= 0 && column >= 0)
            placeCursor({row, column}, Pick::Extend);
    }

    void GridView::mouseReleaseEvent(QMouseEvent *e)
    {
        if (e->button() == Qt::LeftButton)
        {
            m_dragging = false;
            m_addingDrag = false;
        }
    }

    void GridView::mouseDoubleClickEvent(QMouseEvent *e)
    {
        QPointer<GridView> self(this);
        // Qt reports the second press of a double click as this event and not as a press, so the
        // normal press handling is run from here.
        mousePressEvent(e);
        if (!self || e->button() != Qt::LeftButton)
            return;
        const CellPos cell = cellAt(e->position().toPoint());
        // The press may have met a header row or left the cursor elsewhere; editing starts only
        // when the cursor really stands on the clicked cell.
        if (cell.row >= 0 && cell == m_model.cursor())
            startEdit(nullptr);
    }
}

#include "GridView.moc"
