/*
 * Drives the delete, copy, paste and select-all commands on a grid filled with a small known fund,
 * through menu items, toolbar, shortcut, pop-up menu or direct calls. Tests arrange cursor and
 * selection, queue the answer for any message box, run the command and then read back the grid,
 * the clipboard and the modified mark. Cursor, selection, clipboard and mark outlast a command, so
 * their order matters: the cursor is placed before cells are selected, and answers are queued
 * before the command that asks.
 */
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "support/ProgramFixture.h"

#include "forms/MainWindowIds.h"
#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "ui/GridEditCommands.h"
#include "ui/RecordCommands.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

namespace
{
    // A fund of six data rows, rows 2 to 7: the date "2024年1月<r>日" in column 0 and the
    // marker "r<r>" in the remark column, so that a test sees which rows are left.
    class GridEditTest : public ProgramTest
    {
    protected:
        // Every queued answer must have been used; one left over means that a prompt did not
        // appear.
        void TearDown() override
        {
            EXPECT_TRUE(seam.allAnswersUsed());
            ProgramTest::TearDown();
        }

        static constexpr int LastRow = 7;

        static runtime::GridView *view() { return runtime::gridOf(mw::Grid); }
        static int rowCount() { return runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount); }

        static void put(int row, int column, const std::string &utf8Text)
        {
            runtime::SetCellData(mw::Grid, row, column, runtime::cellkind::Text, runtime::gbkFromUtf8(utf8Text));
        }

        static std::string dateOf(int row) { return "2024年1月" + std::to_string(row) + "日"; }

        // Also restores the fund after a deletion: it sets the count back to 8 (two header rows
        // and six data rows) and rewrites columns 0 and 9. The other columns are not touched, so
        // texts put there by a test stay.
        static void showFund()
        {
            ASSERT_TRUE(runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, LastRow + 1));
            for (int r = 2; r <= LastRow; ++r)
            {
                put(r, 0, dateOf(r));
                put(r, 9, "r" + std::to_string(r));
            }
            ui::EnableRecordCommands();
        }

        // Starts at row 2 to leave out the header rows. An empty result means that no data row is
        // left.
        static std::vector<std::string> remainingRows()
        {
            std::vector<std::string> markers;
            for (int r = 2; r < rowCount(); ++r)
                markers.push_back(cell(r, 9));
            return markers;
        }

        // Adds to what is already selected, so two calls can build a selection with a gap. Tests
        // that need a fresh start first call SetCursorCell with -1, -1.
        static void select(int firstRow, int firstColumn, int lastRow, int lastColumn)
        {
            view()->model().selectRange({firstRow, firstColumn, lastRow, lastColumn});
            view()->refresh();
        }

        static void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
        static QString clipboard() { return QGuiApplication::clipboard()->text(); }

        // Runs fn on the pop-up menu once it is open, then makes sure it is closed.
        static void whenPopupShown(std::function<void(QMenu *)> fn)
        {
            // The lambda is copied into the connection and runs after this function has returned,
            // so the counter lives on the heap and is shared.
            auto tries = std::make_shared<int>(0);
            auto *timer = new QTimer(qApp);
            // Has to be set up before the right click, because the menu is served by events that
            // run while the click is being handled.
            QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, fn] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                // Polls every 10 ms. The 500th try without a menu, after about five seconds, falls
                // through to the failure below.
                if (!menu && ++*tries < 500)
                    return;
                // Stopped before fn runs, because a click made in fn can process events and let
                // the timer fire again.
                timer->stop();
                timer->deleteLater();
                if (!menu)
                {
                    ADD_FAILURE() << "no pop-up menu was shown";
                    return;
                }
                fn(menu);
                // fn may have closed the menu already by choosing an item. One left open would
                // keep taking the input meant for the window.
                if (menu->isVisible())
                    menu->close();
            });
            timer->start(10);
        }

        // A right-button press over the cell, with the pointer there.
        static void rightClick(int row, int column)
        {
            // The rectangle is in viewport coordinates, which the mouse events use directly, while
            // the pointer needs global ones.
            const QPoint at = view()->cellRect(row, column).center();
            QCursor::setPos(view()->viewport()->mapToGlobal(at));
            QTest::mousePress(view()->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(view()->viewport(), Qt::RightButton, Qt::NoModifier, at);
            processEvents();
        }
    };

    // One row of the delete table. arrange runs on a fresh fund without cursor or selection, and
    // the same prompt is then answered first with No and then with Yes.
    struct DeleteCase
    {
        const char *what;
        std::function<void()> arrange;
        const char *prompt;                 // UTF-8
        std::vector<std::string> remaining; // after Yes
        // Row index, or -1 for no cursor. Deleting row 4 leaves the cursor on 4, which now holds
        // r5; deleting the last row, 7, moves it up to 6; deleting a range leaves none.
        int cursorRowAfter;                 // after Yes
    };

    TEST_F(GridEditTest, DeletePromptsForTheRowsItDeletesAndNoChangesNothing)
    {
        // The inner lambda copies row and column, since it runs long after this call has ended.
        auto cursorAt = [](int row, int column) { return [=] { runtime::SetCursorCell(mw::Grid, row, column); }; };
        const DeleteCase cases[] = {
            {"cells selected in rows 3 to 5",
             [] { select(3, 2, 5, 4); },
             "   要删除第 3  —  5 行的记录吗？  ",
             {"r2", "r6", "r7"},
             -1},
            {"cells selected in rows 3 and 5 only",
             [] {
                 // Row 4 has no selected cell, yet the prompt names the span from the first to the
                 // last selected row, and all three rows go.
                 select(3, 1, 3, 1);
                 select(5, 8, 5, 8);
             },
             "   要删除第 3  —  5 行的记录吗？  ",
             {"r2", "r6", "r7"},
             -1},
            {"nothing selected, cursor in row 4",
             cursorAt(4, 5),
             "   要删除2024年1月4日的记录吗？  ",
             {"r2", "r3", "r5", "r6", "r7"},
             4},
            {"nothing selected, cursor in the last row",
             cursorAt(LastRow, 5),
             "   要删除2024年1月7日的记录吗？  ",
             {"r2", "r3", "r4", "r5", "r6"},
             6},
            {"a selected cell in row 6, cursor in row 4",
             [] {
                 // A selection inside a single row does not decide what is deleted: row 4, the
                 // cursor's, goes and row 6 stays.
                 runtime::SetCursorCell(mw::Grid, 4, 1);
                 select(6, 3, 6, 3);
             },
             "   要删除2024年1月4日的记录吗？  ",
             {"r2", "r3", "r5", "r6", "r7"},
             4},
            {"a selection within one row is the cursor row's",
             [] {
                 // Here selection and cursor share a row, and the prompt is still the one with the
                 // date, not the range.
                 runtime::SetCursorCell(mw::Grid, 5, 1);
                 select(5, 2, 5, 6);
             },
             "   要删除2024年1月5日的记录吗？  ",
             {"r2", "r3", "r4", "r6", "r7"},
             5},
            {"an empty date",
             [] {
                 // The date is placed between two fixed pieces of the prompt; an empty one leaves
                 // just those pieces.
                 put(4, 0, "");
                 runtime::SetCursorCell(mw::Grid, 4, 0);
             },
             "   要删除的记录吗？  ",
             {"r2", "r3", "r5", "r6", "r7"},
             4},
            {"the purchase row in a range",
             [] { select(2, 0, 3, 0); },
             "   要删除第 2  —  3 行的记录吗？  ",
             {"r4", "r5", "r6", "r7"},
             -1},
            {"the purchase row by its date",
             cursorAt(2, 3),
             "   要删除2024年1月2日的记录吗？  ",
             {"r3", "r4", "r5", "r6", "r7"},
             2},
            {"select all", [] { ui::OnEditSelectAll(); }, "   要删除第 2  —  7 行的记录吗？  ", {}, -1},
        };
        for (const DeleteCase &c : cases)
        {
            SCOPED_TRACE(c.what);
            // The case before has deleted rows and may have blanked a date, so the fund is filled
            // in again.
            showFund();
            // Drops the cursor and selection left by the case before.
            runtime::SetCursorCell(mw::Grid, -1, -1);
            c.arrange();
            // Takes back the modified mark, which the previous case left at 1, so that the check
            // after No sees only this case.
            testsupport::asUnchanged();
            seam.clear();

            seam.answerMessageBox(runtime::msgbox::AnswerNo);
            menuAction(mw::menu::DeleteRecord)->trigger();
            ASSERT_EQ(seam.messageBoxes().size(), 1u);
            // A copy and not a reference, because the second prompt is added to the same list and
            // could move its elements.
            const ScriptedSeam::MessageBoxCall box = seam.messageBoxes()[0];
            EXPECT_EQ(utf8(box.text), c.prompt);
            EXPECT_EQ(box.style, runtime::msgbox::YesNo);
            EXPECT_EQ(utf8(box.caption), "信息：");
            EXPECT_EQ(remainingRows(), (std::vector<std::string>{"r2", "r3", "r4", "r5", "r6", "r7"}));
            EXPECT_EQ(ui::documentModified, 0);

            // No left the selection and the cursor as they were: the same prompt comes again.
            seam.answerMessageBox(runtime::msgbox::AnswerYes);
            menuAction(mw::menu::DeleteRecord)->trigger();
            ASSERT_EQ(seam.messageBoxes().size(), 2u);
            EXPECT_EQ(seam.messageBoxes()[1].text, box.text);
            // The expected markers show which rows went, not just how many.
            EXPECT_EQ(remainingRows(), c.remaining);
            EXPECT_EQ(runtime::GetCursorRow(mw::Grid), c.cursorRowAfter);
            EXPECT_EQ(runtime::GetSelectionFirstRow(mw::Grid), -1);
            EXPECT_EQ(ui::documentModified, 1);
        }
    }

    TEST_F(GridEditTest, TheRangePromptCarriesItsBlanksAndTheGbkDash)
    {
        showFund();
        select(3, 0, 5, 0);
        seam.answerMessageBox(runtime::msgbox::AnswerNo);
        // Goes through the Ctrl+D shortcut, where the table test uses the menu item.
        pressKey(mainWindow(), Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(seam.messageBoxes().size(), 1u);
        // Compares raw bytes, so the test does not lean on the conversion that utf8() makes.
        const std::string expected = std::string("   \xD2\xAA\xC9\xBE\xB3\xFD\xB5\xDA 3") + "  \xA1\xAA  "
            + "5 \xD0\xD0\xB5\xC4\xBC\xC7\xC2\xBC\xC2\xF0\xA3\xBF  ";
        EXPECT_EQ(seam.messageBoxes()[0].text, expected);
        // 35 bytes: 12 for three blanks, eight bytes of text and a blank; 1 for the digit 3; 6 for
        // the two-byte dash with two blanks on each side; 1 for the digit 5; 15 for a blank,
        // twelve bytes of text and two blanks.
        EXPECT_EQ(seam.messageBoxes()[0].text.size(), 12u + 1 + 6 + 1 + 15);
    }

    TEST_F(GridEditTest, WithoutACursorCellInADataRowDeleteAsksNothingAndDeletesNothing)
    {
        showFund();
        runtime::SetCursorCell(mw::Grid, -1, -1);
        // No answer is queued for this call, and the count of boxes at the end shows that it did
        // not ask.
        ui::OnDeleteRows();
        EXPECT_EQ(rowCount(), LastRow + 1);

        // The last data row deleted: the grid is left without a cursor cell.
        ASSERT_TRUE(runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 3));
        // With a row count of 3 the grid holds the header rows 0 and 1 and one data row, 2.
        runtime::SetCursorCell(mw::Grid, 2, 0);
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        ui::OnDeleteRows();
        EXPECT_EQ(rowCount(), 2);
        ASSERT_EQ(runtime::GetCursorRow(mw::Grid), -1);
        ui::OnDeleteRows();

        // No data row, the cursor placed on a header row: it names row 2, which does not exist.
        runtime::SetCursorCell(mw::Grid, 1, 0);
        // The cursor row is 2 and the row count is 2 as well, so a test for -1 alone would not
        // stop the deletion; the row has to be compared with the count.
        ASSERT_EQ(runtime::GetCursorRow(mw::Grid), 2);
        ui::OnDeleteRows();

        // Four calls in all, and only the one with a real data row under the cursor asked.
        EXPECT_EQ(seam.messageBoxes().size(), 1u);
        EXPECT_EQ(rowCount(), 2);
        EXPECT_EQ(cell(0, 0), "日期");
        EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window));
    }

    TEST_F(GridEditTest, CopyPutsTheSelectedCellsOnTheClipboardAsTabAndLineSeparatedText)
    {
        showFund();
        put(3, 1, "a");
        put(3, 2, "b,1");
        put(4, 1, "c");
        put(4, 2, "d");
        QAction *copy = menuAction(mw::menu::Copy);

        // A known text makes it visible that a copy without a selection leaves the clipboard
        // alone.
        setClipboard("kept");
        copy->trigger();
        EXPECT_EQ(clipboard(), "kept") << "nothing selected";

        select(3, 1, 4, 2);
        copy->trigger();
        // Cells are joined by TAB and rows by CR LF. The comma in "b,1" goes out without quotes,
        // although a paste would split there.
        EXPECT_EQ(clipboard(), "a\tb,1\r\nc\td");

        // Drops the block selected above; otherwise the two single cells below would add nothing
        // to it.
        runtime::SetCursorCell(mw::Grid, -1, -1);
        select(3, 1, 3, 1);
        select(4, 2, 4, 2);
        copy->trigger();
        // The text covers the rectangle around both cells, rows 3 to 4 and columns 1 to 2. Cells
        // in it that are not selected come out empty, although they hold "b,1" and "c".
        EXPECT_EQ(clipboard(), "a\t\r\n\td");

        ui::OnEditSelectAll();
        copy->trigger();
        const QStringList lines = clipboard().split("\r\n");
        // Select all takes the data rows only: rows 2 to 7 give 7 - 1 = 6 lines.
        ASSERT_EQ(lines.size(), LastRow - 1);
        // The ten columns give nine TABs: the date, eight empty cells and the marker.
        EXPECT_EQ(lines[0], "2024年1月2日\t\t\t\t\t\t\t\t\tr2");
        for (const QString &line : lines)
            EXPECT_EQ(line.count('\t'), 9);
        EXPECT_EQ(ui::documentModified, 0);
    }

    TEST_F(GridEditTest, PasteSplitsAtTabsAndCommasFromTheCursorCellAndMarksTheDocumentModified)
    {
        showFund();
        // Filled beforehand, so a cell the paste skips can be told from one it empties.
        for (int r = 3; r <= 5; ++r)
            for (int c = 4; c <= 7; ++c)
                put(r, c, "old");
        runtime::SetCursorCell(mw::Grid, 3, 4);
        // The first line splits at the comma and the TABs into 1, 234, an empty text and x for
        // columns 4 to 7 of row 3, so the empty field does overwrite "old". The empty line still
        // uses up row 4, which puts y and z in row 5. Both CR LF and a lone LF end a line.
        setClipboard("1,234\t\tx\r\n\r\ny,z\t\n");
        menuAction(mw::menu::Paste)->trigger();
        EXPECT_EQ(ui::documentModified, 1);
        const std::vector<std::vector<std::string>> expected = {
            {"1", "234", "", "x"},
            {"old", "old", "old", "old"}, // the empty line writes nothing
            {"y", "z", "old", "old"},     // a closing TAB empties no further cell
        };
        for (int r = 3; r <= 5; ++r)
            for (int c = 4; c <= 7; ++c)
                EXPECT_EQ(cell(r, c), expected[static_cast<std::size_t>(r - 3)][static_cast<std::size_t>(c - 4)])
                    << r << "," << c;
    }

    TEST_F(GridEditTest, PasteDropsWhatLiesPastTheGridAndRecomputesNothing)
    {
        showFund();
        put(6, 6, "balance");
        runtime::SetCursorCell(mw::Grid, 6, 5);
        setClipboard("1.5\ta\tb\tc\td\te\r\n2\r\n3\r\n4");
        testsupport::asUnchanged();
        ui::OnEditPaste();
        EXPECT_EQ(rowCount(), LastRow + 1);
        EXPECT_EQ(cell(6, 5), "1.5");
        EXPECT_EQ(cell(6, 6), "a") << "the paste writes over the balance, it does not compute it";
        EXPECT_EQ(cell(6, 9), "d");
        EXPECT_EQ(cell(7, 5), "2");
        // The second line has a single field, so the cells to its right are not written.
        EXPECT_EQ(cell(7, 6), "");
        EXPECT_EQ(ui::documentModified, 1);

        // A NAV pasted alone leaves the row's results as they were.
        put(4, 6, "balance");
        runtime::SetCursorCell(mw::Grid, 4, 5);
        setClipboard("9.99");
        ui::OnEditPaste();
        EXPECT_EQ(cell(4, 5), "9.99");
        EXPECT_EQ(cell(4, 6), "balance");
        EXPECT_EQ(cell(4, 7), "");
    }

    TEST_F(GridEditTest, TheToolbarPasteAtStartWritesNothingYetMarksTheDocumentModified)
    {
        setClipboard("1\t2\r\n3\t4");
        // At the start the menu item is disabled while the toolbar button is not, so only the
        // button reaches the paste command here.
        EXPECT_FALSE(menuAction(mw::menu::Paste)->isEnabled());
        ASSERT_TRUE(toolbarButton(mw::button::Paste)->isEnabled());
        const std::string title = cell(0, 1);
        click(toolbarButton(mw::button::Paste));
        // The mark is set by the command itself, whether or not a cell was written.
        EXPECT_EQ(ui::documentModified, 1);
        EXPECT_EQ(rowCount(), 2);
        EXPECT_EQ(cell(0, 1), title);
        EXPECT_EQ(cell(1, 1), "购买金额");
    }

    TEST_F(GridEditTest, ThePopUpShowsTheEditMenuBesideThePointerGreyedWhileNoFundIsShown)
    {
        QStringList texts;
        std::vector<bool> enabled;
        QPoint offset;
        whenPopupShown([&](QMenu *menu) {
            // Measured while the menu is open, with the pointer still where the right click put
            // it.
            offset = menu->pos() - QCursor::pos();
            for (QAction *a : menu->actions())
            {
                // Separators are left out of the texts, but they still count in the indexes of
                // actions().
                if (a->isSeparator())
                    continue;
                texts << a->text();
                enabled.push_back(a->isEnabled());
            }
            // A greyed item cannot be chosen.
            QAction *paste = menu->actions().value(6);
            // Paste is the fourth item, yet has index 6 because separators are counted. value()
            // gives null past the end, which is caught here; the lambda then returns and the menu
            // is closed by the caller.
            ASSERT_NE(paste, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
        });
        // Gives a paste something to write, so that an empty clipboard cannot be why nothing
        // happened.
        setClipboard("x");
        rightClick(2, 3);
        EXPECT_EQ(texts, (QStringList{"添加一条新记录\tCtrl+I", "删除一条记录\tCtrl+D", "复制", "粘贴", "全选"}));
        EXPECT_EQ(enabled, std::vector<bool>(5, false));
        EXPECT_EQ(offset, QPoint(3, 3));
        // Paste sets the mark even when it writes nothing, so 0 shows that the click on the greyed
        // item did not run it.
        EXPECT_EQ(ui::documentModified, 0);
        EXPECT_TRUE(seam.messageBoxes().empty());
    }

    TEST_F(GridEditTest, DeleteChosenFromThePopUpActsOnTheSelectionFromBeforeTheRightClick)
    {
        showFund();
        // Cursor, selection and click are in different rows, 6, 3 to 4 and 5, so the prompt shows
        // which of them the command used.
        runtime::SetCursorCell(mw::Grid, 6, 1);
        select(3, 2, 4, 2);
        whenPopupShown([](QMenu *menu) {
            QAction *del = menu->actions().value(2);
            ASSERT_NE(del, nullptr);
            ASSERT_TRUE(del->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(del).center());
        });
        // Queued before the right click, because the menu, the choice and the prompt all happen
        // inside it.
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        rightClick(5, 5);
        ASSERT_EQ(seam.messageBoxes().size(), 1u);
        // The right button was pressed in row 5, outside the selection, and must not have changed
        // it.
        EXPECT_EQ(utf8(seam.messageBoxes()[0].text), "   要删除第 3  —  4 行的记录吗？  ");
        EXPECT_EQ(remainingRows(), (std::vector<std::string>{"r2", "r5", "r6", "r7"}));
        EXPECT_EQ(ui::documentModified, 1);
    }
}
