/*
 * Drives a GridView in a real, active window with simulated keys, clicks and clipboard text, then
 * checks the model, the edit events and the painted pixels. A fresh window is built before a test
 * body runs, with six rows of ten cells that read "old"; rows 0 and 1 act as headers and data
 * starts at row 2. Finished edits arrive in `events` through the grid's callback, while window
 * shortcuts are counted in `triggered`. Tests that resize or restyle the grid through its model
 * call refresh() before they rely on geometry or pixels.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "runtime/GridView.h"
#include "runtime/Runtime.h"

using runtime::CellPos;
using runtime::GridView;

namespace
{
    // A snapshot taken inside the callback. Text and cursor are recorded together so that a test
    // can prove the order: text stored, event raised, cursor moved.
    struct EditEvent
    {
        std::string text;
        CellPos cursor;
    };

    class GridViewTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            window = std::make_unique<QWidget>();
            auto *layout = new QVBoxLayout(window.get());
            otherField = new QLineEdit(window.get());
            layout->addWidget(otherField);
            runtime::GridDesign design;
            design.rows = 6;
            grid = new GridView(design, window.get());
            layout->addWidget(grid);
            window->resize(900, 500);
            // Ctrl+A, Ctrl+X and Esc also mean something to a text editor, so these shortcuts
            // compete with an open cell edit.
            for (auto [action, key] : {std::pair{&newAction, QKeySequence("Ctrl+A")},
                                       {&exitAction, QKeySequence("Ctrl+X")},
                                       {&helpAction, QKeySequence("F1")},
                                       {&closeAction, QKeySequence("Esc")}})
            {
                *action = new QAction(window.get());
                (*action)->setShortcut(key);
                (*action)->setShortcutContext(Qt::WindowShortcut);
                window->addAction(*action);
                QObject::connect(*action, &QAction::triggered, [this, a = *action] { ++triggered[a]; });
            }
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 10; ++c)
                    grid->model().setCellText(r, c, "old");
            grid->refresh();
            grid->onCellEdited = [this] {
                // Reads the watched cell from the model, whichever cell was edited, so a test that
                // checks the event text of another cell must point `watched` there first.
                events.push_back({grid->model().cell(watched.row, watched.column).text, grid->model().cursor()});
            };
            window->show();
            window->activateWindow();
            // QApplication::focusWidget() is null while no window of the program is active, and
            // the key helpers depend on it. A failure here ends the test before its body runs.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            grid->setFocus();
            QApplication::processEvents();
        }

        void TearDown() override { window.reset(); }

        // Looks up the focus widget at the moment of the press, so keys reach the grid while no
        // edit is open and the editor once it has the focus.
        void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
        {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), mods);
        }

        void type(const char *text)
        {
            // The lookup repeats per character: the first one opens the edit, and the rest go to
            // whatever then has the focus.
            for (const char *p = text; *p; ++p)
                QTest::keyClick(QApplication::focusWidget(), *p);
        }

        QPoint centre(int row, int column) const { return grid->cellRect(row, column).center(); }

        void click(int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
        {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, centre(row, column));
        }

        QColor pixel(const QImage &image, int x, int y) const { return image.pixelColor(x, y); }

        // Qt parent of the grid, the field and the actions; the raw pointers below are valid until
        // this is reset.
        std::unique_ptr<QWidget> window;
        GridView *grid = nullptr;
        QLineEdit *otherField = nullptr;
        QAction *newAction = nullptr;
        QAction *exitAction = nullptr;
        QAction *helpAction = nullptr;
        QAction *closeAction = nullptr;
        std::map<QAction *, int> triggered;
        std::vector<EditEvent> events;
        CellPos watched{2, 5};
    };
}

TEST_F(GridViewTest, TypingAndEnterStoresTheTextAndRaisesTheEventBeforeTheCursorMoves)
{
    click(2, 5);
    ASSERT_EQ(grid->model().cursor(), (CellPos{2, 5}));
    type("1.5");
    EXPECT_TRUE(grid->isEditing());
    EXPECT_TRUE(events.empty());
    key(Qt::Key_Return);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "1.5");
    // Return moves one row down, but the callback still sees the cursor on the edited cell (2,5);
    // the move to (3,5) comes afterwards.
    EXPECT_EQ(events[0].cursor, (CellPos{2, 5}));
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->model().cursor(), (CellPos{3, 5}));
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(GridViewTest, TabEndsTheEditAndThenMovesRight)
{
    grid->setCursorCell(2, 5);
    type("7");
    key(Qt::Key_Tab);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "7");
    EXPECT_EQ(events[0].cursor, (CellPos{2, 5}));
    EXPECT_EQ(grid->model().cursor(), (CellPos{2, 6}));
}

TEST_F(GridViewTest, EscRestoresTheOldTextAndOnlyThenReachesTheWindow)
{
    grid->setCursorCell(2, 5);
    type("xyz");
    key(Qt::Key_Escape);
    // Cancelling raises the event too, with the old text in the model, so an event is no proof
    // that the text changed.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "old");
    EXPECT_EQ(grid->model().cursor(), (CellPos{2, 5}));
    EXPECT_EQ(triggered[closeAction], 0);

    key(Qt::Key_Escape); // no edit open: the window's close request
    EXPECT_EQ(triggered[closeAction], 1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(GridViewTest, DoubleClickAndF2EditTheTextInTheCell)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 5));
    ASSERT_TRUE(grid->isEditing());
    // A double click opens the edit with the insertion point after the existing text, so "1" gives
    // "old1"; typing straight into a cell replaces its text instead.
    type("1");
    key(Qt::Key_Enter);
    EXPECT_EQ(grid->model().cell(2, 5).text, "old1");

    // Enter has moved the cursor from (2,5) to (3,5), so F2 opens that cell without another click.
    watched = {3, 5};
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->model().cell(3, 5).text, "ol");
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(GridViewTest, EndEditAndAFocusChangeStoreTheText)
{
    grid->setCursorCell(2, 5);
    type("42");
    grid->model().setCursorCell(2, 4); // as the save's commit step does before it ends the edit
    grid->endEdit();
    ASSERT_EQ(events.size(), 1u);
    // The text went to (2,5), where the edit began, although the cursor already stands on (2,4).
    EXPECT_EQ(events[0].text, "42");
    EXPECT_EQ(events[0].cursor, (CellPos{2, 4}));

    grid->setCursorCell(2, 5);
    grid->setFocus();
    type("43");
    otherField->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].text, "43");
    EXPECT_FALSE(grid->isEditing());

    click(2, 5);
    type("44");
    click(4, 1); // the click ends the edit first, then moves the cursor
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].text, "44");
    EXPECT_EQ(events[2].cursor, (CellPos{2, 5}));
    EXPECT_EQ(grid->model().cursor(), (CellPos{4, 1}));
}

TEST_F(GridViewTest, HeaderRowsCannotTakeTheCursor)
{
    click(0, 3);
    click(1, 4);
    EXPECT_FALSE(grid->model().hasCursor());
    type("x"); // without a cursor there is nothing to edit
    EXPECT_FALSE(grid->isEditing());

    // Up from row 3 stops at row 2, the first data row. The second press has no room to move, and
    // Shift+Up does not stretch the selection into the headers.
    click(3, 3);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid->model().cursor(), (CellPos{2, 3}));
    EXPECT_EQ(grid->model().selectionFirstRow(), 2);

    grid->setCursorCell(1, 4);
    EXPECT_EQ(grid->model().cursor(), (CellPos{2, 4}));
}

TEST_F(GridViewTest, NavigationKeysKeepTheCursorInTheDataRowsAndScrollItIntoView)
{
    grid->model().setRowCount(60);
    grid->refresh();
    QApplication::processEvents();
    // A page is what the data area holds whole under the two header rows of 24 pixels.
    const int page = (grid->viewport()->height() - 48) / 24;
    // With a viewport 480 pixels high a page is (480 - 48) / 24 = 18 rows. The table below needs 2
    // + 2 * page to stay within row 59, so a page may be 28 rows at most.
    ASSERT_GT(page, 2);
    struct Case
    {
        CellPos from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CellPos to;
    };
    // Targets are clamped to rows 2 to 59: PageUp from row 3 ends at 2 and PageDown from row 58 at
    // 59. Home and End keep the row unless Ctrl is held.
    const Case cases[] = {
        {{10, 5}, Qt::Key_Home, Qt::NoModifier, {10, 0}},
        {{10, 5}, Qt::Key_End, Qt::NoModifier, {10, 9}},
        {{40, 5}, Qt::Key_Home, Qt::ControlModifier, {2, 0}},
        {{10, 5}, Qt::Key_End, Qt::ControlModifier, {59, 9}},
        {{59, 9}, Qt::Key_Home, Qt::ControlModifier | Qt::KeypadModifier, {2, 0}},
        {{2, 3}, Qt::Key_PageUp, Qt::NoModifier, {2, 3}},
        {{3, 3}, Qt::Key_PageUp, Qt::NoModifier, {2, 3}},
        {{2, 3}, Qt::Key_PageDown, Qt::NoModifier, {2 + page, 3}},
        {{2 + 2 * page, 3}, Qt::Key_PageUp, Qt::NoModifier, {2 + page, 3}},
        {{58, 3}, Qt::Key_PageDown, Qt::NoModifier, {59, 3}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString()
                                        << " from " << c.from.row << "," << c.from.column);
        grid->setCursorCell(c.from.row, c.from.column);
        // For a cursor at (10,5) this scrolls to row 59 and column 0. The view moves but the
        // cursor does not, so the key itself must bring the target back into view.
        grid->scrollToCell(c.from.row < 30 ? 59 : 2, c.from.column < 5 ? 9 : 0); // the cursor out of view
        key(c.key, c.modifiers);
        EXPECT_EQ(grid->model().cursor(), c.to);
        const QRect shown = grid->cellRect(c.to.row, c.to.column);
        EXPECT_GE(shown.top(), 48);
        EXPECT_LE(shown.bottom(), grid->viewport()->height());
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), grid->viewport()->width());
    }
    EXPECT_TRUE(events.empty());

    // Inside an open edit the keys belong to the editor: the edit stays, the cursor too.
    grid->setCursorCell(10, 5);
    watched = {10, 5};
    type("12");
    for (auto [k, mods] : {std::pair{Qt::Key_Home, Qt::NoModifier},
                           {Qt::Key_End, Qt::NoModifier},
                           {Qt::Key_Home, Qt::ControlModifier},
                           {Qt::Key_End, Qt::ControlModifier},
                           {Qt::Key_PageDown, Qt::NoModifier},
                           {Qt::Key_PageUp, Qt::NoModifier}})
        key(k, mods);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(grid->model().cursor(), (CellPos{10, 5}));
    // Home puts the insertion point before "12", so the typed "3" yields "312", which shows that
    // the editor handled the key.
    key(Qt::Key_Home);
    type("3");
    key(Qt::Key_Return);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "312");
}

TEST_F(GridViewTest, PagesFollowTheRowsInView)
{
    grid->model().setRowCount(60);
    for (int row = 2; row < 60; ++row)
        grid->model().setRowHeight(row, row < 30 ? 48 : 24);
    grid->refresh();
    QApplication::processEvents();
    const int area = grid->viewport()->height() - 48;
    ASSERT_GT(area / 48, 1);
    grid->setCursorCell(2, 0);
    key(Qt::Key_PageDown);
    // A page counts the rows that fit at the current scroll position. With an area of 432 pixels,
    // 432 / 48 = 9 rows fit here and the cursor goes to row 11; at the bottom 432 / 24 = 18 fit
    // and it goes from 59 to 41.
    EXPECT_EQ(grid->model().cursor(), (CellPos{2 + area / 48, 0}));

    grid->setCursorCell(59, 0); // the view now ends in rows of 24 pixels
    key(Qt::Key_PageUp);
    EXPECT_EQ(grid->model().cursor(), (CellPos{59 - area / 24, 0}));
    EXPECT_TRUE(events.empty());
}

TEST_F(GridViewTest, MenuShortcutsWinWhileACellIsEdited)
{
    grid->setCursorCell(2, 5);
    type("12");
    ASSERT_TRUE(grid->isEditing());
    // Select-all and cut normally sit on these keys in a text editor. The window's shortcuts take
    // them, and the edit stays open.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_F1);
    EXPECT_EQ(triggered[newAction], 1);
    EXPECT_EQ(triggered[exitAction], 1);
    EXPECT_EQ(triggered[helpAction], 1);
    ASSERT_TRUE(grid->isEditing());
    key(Qt::Key_Return);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "12"); // neither selected all nor cut

    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered[newAction], 2);
}

TEST_F(GridViewTest, RightPressRaisesTheEventAndMovesNothing)
{
    grid->setCursorCell(3, 2);
    grid->model().selectRange({3, 2, 4, 3});
    std::vector<std::vector<int>> presses;
    grid->onRightButtonDown = [&](int x, int y, int modifiers) {
        presses.push_back({x, y, modifiers});
        EXPECT_EQ(grid->model().cursor(), (CellPos{3, 2})); // the grid has not taken the press yet
    };
    const QPoint at = centre(2, 7);
    QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, at);
    QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::AltModifier, at);
    ASSERT_EQ(presses.size(), 2u);
    // The callback gets viewport coordinates and a modifier mask in which Shift and Ctrl together
    // give 3 and Alt gives 4.
    EXPECT_EQ(presses[0], (std::vector<int>{at.x(), at.y(), 3}));
    EXPECT_EQ(presses[1][2], 4);
    EXPECT_EQ(grid->model().cursor(), (CellPos{3, 2}));
    EXPECT_EQ(grid->model().selectionFirstRow(), 3);
    EXPECT_EQ(grid->model().selectionLastRow(), 4);
    EXPECT_FALSE(grid->model().isSelected(2, 7));
}

TEST_F(GridViewTest, MouseDragAndShiftArrowsSelectRangesOfCells)
{
    grid->model().setCellText(2, 1, "a");
    grid->model().setCellText(3, 2, "b");
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 1));
    // A move has no button of its own, hence NoButton; the LeftButton after it is the set of held
    // buttons, which makes this a drag.
    QMouseEvent move(QEvent::MouseMove, centre(3, 2), grid->viewport()->mapToGlobal(centre(3, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(3, 2));
    std::string copied;
    ASSERT_TRUE(grid->model().copyText(copied));
    // Tabs separate cells, CR LF separates rows, and nothing follows the last cell.
    EXPECT_EQ(copied, "a\told\r\nold\tb");
    EXPECT_FALSE(grid->model().isSelected(2, 0));
    EXPECT_FALSE(grid->model().isSelected(4, 1));

    // A plain click drops the dragged range and starts a new one at (4,0); Shift+Right and
    // Shift+Down then stretch it to (5,1).
    click(4, 0);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->model().selectionFirstRow(), 4);
    EXPECT_EQ(grid->model().selectionLastRow(), 5);
    EXPECT_TRUE(grid->model().isSelected(5, 1));
    EXPECT_FALSE(grid->model().isSelected(3, 2));
}

TEST_F(GridViewTest, ClipboardKeysCopyAndPasteThroughTheClipboard)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    grid->model().setCellText(2, 0, "a");
    grid->model().setCellText(2, 1, "b");
    click(2, 0);
    click(2, 1, Qt::ShiftModifier);
    // The marker text proves that the match comes from this key press. It is set again before
    // Ctrl+Insert, as the result of Ctrl+C would otherwise pass for it.
    clipboard->setText("before");
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "a\tb");
    clipboard->setText("before");
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "a\tb");

    // The comma separates cells on paste: "x" lands on the cursor cell and "y" to its right.
    clipboard->setText("x,y");
    click(3, 0);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->model().cell(3, 0).text, "x");
    EXPECT_EQ(grid->model().cell(3, 1).text, "y");
    click(4, 0);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grid->model().cell(4, 0).text, "x");
    EXPECT_TRUE(events.empty());

    // This takes the cursor away, and without one a paste has no place to start.
    grid->setCursorCell(-1, -1);
    clipboard->setText("z");
    key(Qt::Key_V, Qt::ControlModifier);
    for (int r = 2; r < 6; ++r)
        EXPECT_NE(grid->model().cell(r, 0).text, "z") << r;
}

TEST_F(GridViewTest, DrawsMergesSelectionColoursAndFrozenHeaderRows)
{
    auto &m = grid->model();
    ASSERT_TRUE(m.mergeCells({0, 1, 0, 8}));
    m.setCellText(0, 1, "TITLE");
    m.setFontHeight({0, 1, 0, 1}, 24);
    // The model keeps red in the lowest byte: 0xE03058 is drawn as red 0x58, green 0x30, blue
    // 0xE0, the colour searched for below.
    m.setTextColour({0, 1, 0, 1}, 0xE03058);
    m.setAlignment({0, 1, 0, 1}, runtime::cellalign::Centre);
    m.setRowCount(100);
    m.setCellText(2, 3, "");
    m.selectRange({2, 3, 2, 3});
    grid->refresh();
    QApplication::processEvents();

    QImage image = grid->viewport()->grab().toImage();
    const QRect title = grid->cellRect(0, 1);
    EXPECT_EQ(title.width(), 8 * 130);
    // This pixel column is the border between columns 1 and 2. Row 1 has a grey line there, while
    // in row 0 both columns belong to the merge.
    const int boundary = grid->cellRect(1, 2).left() - 1;
    EXPECT_EQ(pixel(image, boundary, grid->cellRect(1, 2).top() + 3), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pixel(image, boundary, title.top() + 3), QColor(Qt::white)); // no line inside a merge
    const QRect selected = grid->cellRect(2, 3);
    EXPECT_EQ(pixel(image, selected.left() + 5, selected.top() + 5), QColor(0xEC, 0xEC, 0xEC));
    EXPECT_EQ(pixel(image, grid->cellRect(2, 4).left() + 5, selected.top() + 5), QColor(Qt::white));

    // One exact match anywhere in the cell is enough, since glyph positions and smoothed edges
    // depend on the font. The right edge is limited to the image because the merged title, 1040
    // pixels wide, runs past the viewport.
    auto titleColourIn = [&](const QImage &img, const QRect &r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= std::min(r.right(), img.width() - 1); ++x)
                if (img.pixelColor(x, y) == QColor(0x58, 0x30, 0xE0))
                    return true;
        return false;
    };
    EXPECT_TRUE(titleColourIn(image, title));

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QApplication::processEvents();
    image = grid->viewport()->grab().toImage();
    EXPECT_EQ(grid->cellRect(0, 1), title); // the header stays on top
    EXPECT_TRUE(titleColourIn(image, title));
    // Row 2 has scrolled away and gets a rectangle above the title, so cellRect() also answers for
    // cells out of view.
    EXPECT_LT(grid->cellRect(2, 3).bottom(), title.top());
    EXPECT_EQ(grid->cellAt(QPoint(5, title.top() + 2)), (CellPos{0, 0}));
    EXPECT_EQ(grid->topLeftDataCellInView().row, grid->cellAt(QPoint(5, grid->cellRect(1, 0).bottom() + 2)).row);
}

// A cell drawn once and copied afterwards shows the pixels that drawing it in place gives, also
// after its text, colour or selection change. The grid copies cells only into the formats of a
// backing store, so an image of another format shows them drawn in place.
TEST_F(GridViewTest, CellsCopiedFromEarlierPaintsMatchCellsDrawnInPlace)
{
    runtime::GridModel &m = grid->model();
    m.setCellText(0, 1, "\xCA\xBE\xC0\xFD\xBB\xF9\xBD\xF0(123456)"); // 示例基金, GBK
    m.mergeCells({0, 1, 0, 8});
    m.setFontHeight({0, 1, 0, 1}, 24);
    m.setTextColour({0, 1, 0, 1}, 0xCC3366);
    m.setCellText(1, 2, "a header long enough to wrap onto a second line");
    m.setWordWrap({1, 2, 1, 2}, true);
    m.setAlignment({1, 0, 1, 9}, runtime::cellalign::Centre);
    m.setCellText(2, 3, "1.05");
    m.setTextColour({2, 3, 2, 3}, 0x0000FF);
    m.setAlignment({3, 4, 3, 4}, runtime::cellalign::Right);
    m.setCellText(3, 4, "-199.25");
    m.setFontHeight({4, 0, 4, 9}, -18);
    m.setCursorCell(4, 2);
    grid->refresh();
    QApplication::processEvents();

    // Converts each result to one common format, so that the comparison is about pixels and not
    // about how they are stored.
    const auto painted = [&](QImage::Format format) {
        QImage image(grid->viewport()->size(), format);
        grid->viewport()->render(&image);
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const auto expectSame = [&](const char *what) {
        // The reference is painted anew on each call, so it follows the model's current state.
        // This format is not among those the grid copies into.
        const QImage drawnInPlace = painted(QImage::Format_RGBX8888);
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        {
            painted(format); // draws the cells it will copy
            EXPECT_EQ(painted(format), drawnInPlace) << what << ", format " << format;
        }
    };

    expectSame("as set up");
    m.setCellText(2, 3, "0.98");
    m.setTextColour({2, 3, 2, 3}, 0x008000);
    grid->refresh();
    expectSame("after a new text and colour");
    m.selectRange({3, 0, 4, 9});
    grid->refresh();
    expectSame("with a selection");
    m.setCellText(3, 4, "-199.25"); // the same text again in a cell that shows it
    m.clearSelection();
    grid->refresh();
    expectSame("after the selection went");
    QFont larger = grid->font();
    // The cells stay as they were and just the grid's font changes, so copies made with the
    // earlier font must not be reused.
    larger.setPixelSize(17);
    grid->setFont(larger);
    grid->refresh();
    expectSame("after the grid's font changed");
}
