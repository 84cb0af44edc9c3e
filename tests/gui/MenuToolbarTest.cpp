/*
 * Checks that menus, shortcut keys and toolbar buttons show the right texts and states and lead to
 * the right commands. The fixture swaps the command handlers for spies that log their calls in
 * handlerCalls(), so a test clears the log, acts, and compares the names or arguments logged.
 * Seven record commands switch together through ui::EnableRecordCommands and
 * ui::DisableRecordCommands, and tests that need them enabled call the former first. A derived
 * fixture adds the ways into the menu bar from the keyboard, and a last test calls the real page
 * command with the desktop's URL handling caught.
 */
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "support/HandlerSpy.h"
#include "support/ProgramFixture.h"

#include "forms/MainWindowIds.h"
#include "runtime/GridView.h"
#include "ui/MainWindowCommands.h"
#include "ui/RecordCommands.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

namespace
{
    // The window's own events run for real; every command is only recorded, and a close
    // request is answered "keep the window".
    class MenuToolbarTest : public ProgramTest
    {
    protected:
        // The two handlers listed run for real, and false is what the recorded ones answer.
        runtime::HandlerTable handlers() const override
        {
            return spyOn(ui::systemHandlers(), {"OnMainWindowCreated", "OnMainWindowResized"}, false);
        }

        void SetUp() override
        {
            ProgramTest::SetUp();
            // Starting the program can itself raise handlers; those calls are dropped so that a
            // test sees its own alone.
            handlerCalls().clear();
        }

        // Names in the order of the calls, without arguments. Tests that care about arguments
        // compare handlerCalls() itself.
        static std::vector<std::string> calledNames()
        {
            std::vector<std::string> names;
            for (const HandlerCall &c : handlerCalls())
                names.push_back(c.name);
            return names;
        }
    };

    struct MenuItem
    {
        runtime::UnitId id;
        const char *text; // as shown, key text after a tab
        bool enabledAtStart;
        // The name under which the spy logs the command, not a function pointer, so a renamed
        // handler must be renamed here too.
        const char *handler;
    };

    // The spaces before a tab belong to the expected text. Ctrl+A is the key of New; the
    // select-all item has no key.
    const MenuItem Items[] = {
        {mw::menu::New, "新建      \tCtrl+A", true, "OnFileNew"},
        {mw::menu::Open, "打开\tCtrl+O", true, "OpenFundFile"},
        {mw::menu::Save, "保存\tCtrl+S", false, "OnFileSave"},
        {mw::menu::SaveAs, "另存为", false, "OnFileSaveAs"},
        {mw::menu::Exit, "退出\tCtrl+X", true, "OnFileExit"},
        {mw::menu::AddRecord, "添加一条新记录\tCtrl+I", false, "OnAddNavRow"},
        {mw::menu::DeleteRecord, "删除一条记录\tCtrl+D", false, "OnDeleteRows"},
        {mw::menu::Copy, "复制", false, "OnEditCopy"},
        {mw::menu::Paste, "粘贴", false, "OnEditPaste"},
        {mw::menu::SelectAll, "全选", false, "OnEditSelectAll"},
        {mw::menu::Instructions, "使用说明\tF1", true, "OnHelpInstructions"},
        {mw::menu::FundNavPage, "查看基金净值", true, "OnViewFundNavPage"},
    };

    TEST_F(MenuToolbarTest, MenuBarShowsTheThreeTitlesExactly)
    {
        QStringList titles;
        // Titles are compared whole, with their trailing spaces and underscores.
        for (QAction *a : runtime::menuBarOf(mw::Window)->actions())
            titles << a->text();
        EXPECT_EQ(titles, (QStringList{"F_文件   ", "E_编辑   ", "F1_帮助"}));
    }

    TEST_F(MenuToolbarTest, MenusListTheirItemsAndSeparatorsInOrder)
    {
        auto shown = [](runtime::UnitId title) {
            QStringList texts;
            // A separator becomes "-", so one list comparison covers both the items and the places
            // of the lines between them.
            for (QAction *a : runtime::menuOf(mw::Window, title)->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return texts;
        };
        EXPECT_EQ(shown(mw::menu::FileTitle),
                  (QStringList{"新建      \tCtrl+A", "-", "打开\tCtrl+O", "-", "保存\tCtrl+S", "-", "另存为", "-",
                               "退出\tCtrl+X"}));
        EXPECT_EQ(shown(mw::menu::EditTitle),
                  (QStringList{"添加一条新记录\tCtrl+I", "-", "删除一条记录\tCtrl+D", "-", "复制", "-", "粘贴", "-",
                               "全选"}));
        EXPECT_EQ(shown(mw::menu::HelpTitle), (QStringList{"使用说明\tF1", "-", "查看基金净值"}));
    }

    TEST_F(MenuToolbarTest, EveryItemHasItsTextStartStateAndCommand)
    {
        for (const MenuItem &item : Items)
        {
            SCOPED_TRACE(item.text);
            QAction *action = menuAction(item.id);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
            EXPECT_EQ(action->isEnabled(), item.enabledAtStart);
            // The property says disabled, the reverse of isEnabled(): 1 for a greyed item, 0 for a
            // usable one.
            EXPECT_EQ(runtime::ReadIntProperty({mw::Window, item.id}, runtime::prop::MenuDisabled),
                      item.enabledAtStart ? 0 : 1);
            handlerCalls().clear();
            // A disabled QAction ignores trigger(), so greyed items are enabled before their
            // command can be tested.
            action->setEnabled(true);
            action->trigger();
            // Comparing with a list of one name also fails when a second handler is raised.
            EXPECT_EQ(calledNames(), std::vector<std::string>{item.handler});
        }
    }

    TEST_F(MenuToolbarTest, KeysRunTheirCommandsOnlyWhileTheItemIsEnabled)
    {
        struct Key
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *handler;
            bool enabledAtStart;
        };
        const Key keys[] = {{Qt::Key_A, Qt::ControlModifier, "OnFileNew", true},
                            {Qt::Key_O, Qt::ControlModifier, "OpenFundFile", true},
                            {Qt::Key_S, Qt::ControlModifier, "OnFileSave", false},
                            {Qt::Key_X, Qt::ControlModifier, "OnFileExit", true},
                            {Qt::Key_I, Qt::ControlModifier, "OnAddNavRow", false},
                            {Qt::Key_D, Qt::ControlModifier, "OnDeleteRows", false},
                            {Qt::Key_F1, Qt::NoModifier, "OnHelpInstructions", true}};
        for (const Key &k : keys)
        {
            SCOPED_TRACE(k.handler);
            handlerCalls().clear();
            pressKey(mainWindow(), k.key, k.modifiers);
            EXPECT_EQ(calledNames(),
                      k.enabledAtStart ? std::vector<std::string>{k.handler} : std::vector<std::string>{});
        }
        // Second pass: with the record commands on, each of the seven keys reaches its command.
        ui::EnableRecordCommands();
        for (const Key &k : keys)
        {
            SCOPED_TRACE(k.handler);
            handlerCalls().clear();
            pressKey(mainWindow(), k.key, k.modifiers);
            EXPECT_EQ(calledNames(), std::vector<std::string>{k.handler});
        }
        // Third pass: switching off silences the three record keys again, while keys that worked
        // at start are not affected.
        ui::DisableRecordCommands();
        for (const Key &k : keys)
        {
            SCOPED_TRACE(k.handler);
            handlerCalls().clear();
            pressKey(mainWindow(), k.key, k.modifiers);
            if (k.enabledAtStart)
                EXPECT_EQ(calledNames(), std::vector<std::string>{k.handler});
            else
                EXPECT_TRUE(handlerCalls().empty());
        }
    }

    TEST_F(MenuToolbarTest, MenuKeysWinOverTheGridsOpenEditor)
    {
        // Needed for Ctrl+D and Ctrl+S, whose items are disabled at start. Three rows give the
        // grid one data row, row 2, below its header.
        ui::EnableRecordCommands();
        runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 3);
        runtime::SetCursorCell(mw::Grid, 2, 1);
        auto *grid = static_cast<runtime::GridView *>(widget(mw::Grid));
        const struct
        {
            Qt::Key key;
            const char *handler;
        } keys[] = {{Qt::Key_A, "OnFileNew"},
                    {Qt::Key_X, "OnFileExit"},
                    {Qt::Key_D, "OnDeleteRows"},
                    {Qt::Key_S, "OnFileSave"}};
        for (const auto &k : keys)
        {
            SCOPED_TRACE(k.handler);
            grid->setFocus();
            // The first digit goes to the grid and opens the editor with it; the next two go to
            // the editor, which now has the focus. Typing replaces the cell's text, so later
            // rounds also end with "123" and not "123123".
            QTest::keyClick(grid, Qt::Key_1);
            ASSERT_TRUE(grid->isEditing());
            QTest::keyClicks(QApplication::focusWidget(), "23");
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            // With the whole text selected, a Ctrl+X handled by the line edit would cut it and
            // leave the cell empty, which the last expectation would notice.
            editor->selectAll();
            handlerCalls().clear();
            QTest::keyClick(editor, k.key, Qt::ControlModifier);
            // The key ends the edit as Enter would, then runs its command; the editor neither
            // selected all nor cut.
            EXPECT_EQ(calledNames(), (std::vector<std::string>{"OnGridCellEdited", k.handler}));
            EXPECT_FALSE(grid->isEditing());
            EXPECT_EQ(runtime::textOf(runtime::GetCellData(mw::Grid, 2, 1)), "123");
        }
    }

    TEST_F(MenuToolbarTest, ToolbarButtonsShowCaptionsBelowImagesAndOnlyTheNavButtonHasATooltip)
    {
        const std::vector<std::pair<int, const char *>> captions = {
            {1, "新建"},  {3, "打开"},  {5, "保存"},  {7, "另存"},  {9, "添加"},  {11, "删除"},
            {13, "复制"}, {15, "粘贴"}, {17, "全选"}, {19, "帮助"}, {21, "净值"}, {23, "退出"}};
        // Entries run from 0 to 24, and the twelve buttons sit at the odd ones.
        for (int entry = 0; entry < 25; ++entry)
        {
            SCOPED_TRACE(entry);
            QToolButton *button = toolbarButton(entry);
            if (entry % 2 == 0)
            {
                // Even entries hold no button, and toolbarButton answers null for them.
                EXPECT_EQ(button, nullptr);
                continue;
            }
            ASSERT_NE(button, nullptr);
            // Halving an odd entry gives its place in the list: 21 / 2 = 10, the caption "净值".
            EXPECT_EQ(button->text(), QString::fromUtf8(captions[static_cast<std::size_t>(entry / 2)].second));
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_EQ(button->iconSize(), QSize(16, 15));
            EXPECT_EQ(button->toolTip(), entry == mw::button::FundNav ? QStringLiteral("查看基金净值") : QString());
        }
    }

    TEST_F(MenuToolbarTest, AtStartTheToolbarPasteIsEnabledWhileTheMenuItemIsGreyed)
    {
        // Paste is left out on purpose: at start its button is enabled although its menu item is
        // not.
        const std::vector<int> disabled = {mw::button::Save,   mw::button::SaveAs, mw::button::Add,
                                           mw::button::Delete, mw::button::Copy,   mw::button::SelectAll};
        for (int entry = 1; entry < 25; entry += 2)
        {
            SCOPED_TRACE(entry);
            const bool off = std::find(disabled.begin(), disabled.end(), entry) != disabled.end();
            EXPECT_EQ(toolbarButton(entry)->isEnabled(), !off);
            // The unit property has to agree with the widget, with 0 standing for an enabled
            // button.
            EXPECT_EQ(runtime::GetButtonState(mw::Toolbar, entry), off ? runtime::buttonstate::Disabled : 0);
        }
        EXPECT_TRUE(toolbarButton(mw::button::Paste)->isEnabled());
        EXPECT_FALSE(menuAction(mw::menu::Paste)->isEnabled());
    }

    TEST_F(MenuToolbarTest, AClickOnAnEnabledButtonRaisesOneClickWithItsIndexAndAGreyedOneNothing)
    {
        // Save, delete and the other record buttons start greyed, so they are enabled to make all
        // twelve clickable.
        ui::EnableRecordCommands();
        for (int entry = 1; entry < 25; entry += 2)
        {
            SCOPED_TRACE(entry);
            handlerCalls().clear();
            click(toolbarButton(entry));
            // One handler serves the whole toolbar and tells buttons apart by its argument: a
            // click on entry 9 logs OnToolbarButtonClicked with 9.
            EXPECT_EQ(handlerCalls(), (std::vector<HandlerCall>{{"OnToolbarButtonClicked", {entry}}}));
        }
        ui::DisableRecordCommands();
        // Paste belongs here although it starts enabled, because DisableRecordCommands greys it
        // along with the other six.
        for (int entry : {mw::button::Save, mw::button::SaveAs, mw::button::Add, mw::button::Delete, mw::button::Copy,
                          mw::button::Paste, mw::button::SelectAll})
        {
            SCOPED_TRACE(entry);
            handlerCalls().clear();
            click(toolbarButton(entry));
            EXPECT_TRUE(handlerCalls().empty());
        }
    }

    TEST_F(MenuToolbarTest, DisableAndEnableSwitchTheSevenRecordCommandsInMenuAndToolbar)
    {
        const runtime::UnitId items[] = {mw::menu::Save, mw::menu::SaveAs, mw::menu::AddRecord, mw::menu::DeleteRecord,
                                         mw::menu::Copy, mw::menu::Paste,  mw::menu::SelectAll};
        const int buttons[] = {mw::button::Save, mw::button::SaveAs, mw::button::Add,      mw::button::Delete,
                               mw::button::Copy, mw::button::Paste,  mw::button::SelectAll};
        // The start state is mixed, so the first pass makes menu and toolbar agree; the next two
        // then cover a switch in each direction.
        for (bool enable : {true, false, true})
        {
            enable ? ui::EnableRecordCommands() : ui::DisableRecordCommands();
            for (runtime::UnitId id : items)
                EXPECT_EQ(menuAction(id)->isEnabled(), enable);
            for (int entry : buttons)
                EXPECT_EQ(toolbarButton(entry)->isEnabled(), enable);
        }
        // These five are not record commands and stay usable after the switching.
        for (runtime::UnitId id :
             {mw::menu::New, mw::menu::Open, mw::menu::Exit, mw::menu::Instructions, mw::menu::FundNavPage})
            EXPECT_TRUE(menuAction(id)->isEnabled());
    }

    TEST_F(MenuToolbarTest, EscInTheMainWindowIsACloseRequest)
    {
        pressKey(mainWindow(), Qt::Key_Escape);
        EXPECT_EQ(calledNames(), std::vector<std::string>{"ConfirmCloseMainWindow"});
        // The spy answered false: the window stays.
        processEvents();
        EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window));
    }

    // The keyboard's own ways into the menus, with a fund's record commands enabled, the cursor
    // in a data cell and the keyboard in the grid.
    class MenuBarKeysTest : public MenuToolbarTest
    {
    protected:
        // Builds on the base set-up: four rows make rows 2 and 3 data, and the cursor takes the
        // first of them. The log is cleared last, so calls raised by these steps do not count.
        void SetUp() override
        {
            MenuToolbarTest::SetUp();
            ui::EnableRecordCommands();
            runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 4);
            runtime::SetCursorCell(mw::Grid, 2, 1);
            grid()->setFocus();
            handlerCalls().clear();
        }

        static runtime::GridView *grid() { return static_cast<runtime::GridView *>(widget(mw::Grid)); }
        static QMenuBar *bar() { return runtime::menuBarOf(mw::Window); }

        // Keys go where the keyboard is: an open menu, else the focus widget.
        static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            // An open menu takes the keyboard without becoming the focus widget of the window, so
            // it is asked for first.
            QWidget *target = QApplication::activePopupWidget();
            if (!target)
                target = QApplication::focusWidget() ? QApplication::focusWidget() : mainWindow();
            // Press and release follow each other with nothing between, which is what makes a
            // click of Alt count as a lone Alt.
            QTest::keyClick(target, key, modifiers);
        }

        // From the grid, with nothing recorded yet.
        static void pressInGrid(Qt::Key opener)
        {
            // An earlier round may have left the keyboard elsewhere, so the window and the grid
            // get it back before the key is sent.
            activate(mainWindow());
            grid()->setFocus();
            handlerCalls().clear();
            key(opener);
        }

        // Opens an in-place edit of the cursor cell holding "12".
        static QLineEdit *openEdit()
        {
            // The second key must go to the focus widget, since the first has moved the focus from
            // the grid into the new editor. The result is null if no edit was opened, so callers
            // assert on it.
            QTest::keyClick(grid(), Qt::Key_1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
            return grid()->isEditing() ? qobject_cast<QLineEdit *>(QApplication::focusWidget()) : nullptr;
        }
    };

    // The two keys that give the keyboard to the menu bar.
    const Qt::Key BarKeys[] = {Qt::Key_F10, Qt::Key_Alt};

    TEST_F(MenuBarKeysTest, F10AndALoneAltHighlightTheFirstTitleAndSaveAsRunsFromTheKeys)
    {
        for (Qt::Key opener : BarKeys)
        {
            SCOPED_TRACE(QKeySequence(opener).toString().toStdString());
            pressInGrid(opener);
            EXPECT_EQ(QApplication::focusWidget(), bar());
            EXPECT_EQ(bar()->activeAction(), runtime::menuOf(mw::Window, mw::menu::FileTitle)->menuAction());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the bar opened a menu by itself";

            // Down opens 文件 on 新建; 打开, 保存, 另存为 follow, the separators passed over.
            key(Qt::Key_Down);
            // The keys that follow go to whatever popup is open, so the test stops here if it is
            // not the file menu.
            ASSERT_EQ(QApplication::activePopupWidget(), runtime::menuOf(mw::Window, mw::menu::FileTitle));
            for (int i = 0; i < 3; ++i)
                key(Qt::Key_Down);
            // Save As is disabled at start; Return can run it because the fixture has enabled the
            // record commands.
            EXPECT_EQ(runtime::menuOf(mw::Window, mw::menu::FileTitle)->activeAction(), menuAction(mw::menu::SaveAs));
            key(Qt::Key_Return);
            processEvents();
            EXPECT_EQ(calledNames(), std::vector<std::string>{"OnFileSaveAs"});
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }

    TEST_F(MenuBarKeysTest, EscLeavesTheBarForTheGridWithoutACloseRequest)
    {
        for (Qt::Key opener : BarKeys)
        {
            SCOPED_TRACE(QKeySequence(opener).toString().toStdString());
            pressInGrid(opener);
            ASSERT_EQ(QApplication::focusWidget(), bar());
            // The bar uses up this Esc itself. If it also reached the window,
            // ConfirmCloseMainWindow would be in the log.
            key(Qt::Key_Escape);
            EXPECT_EQ(QApplication::focusWidget(), grid());
            EXPECT_EQ(bar()->activeAction(), nullptr);
            EXPECT_TRUE(handlerCalls().empty());
            key(Qt::Key_Escape); // from the grid again the window's close request
            EXPECT_EQ(calledNames(), std::vector<std::string>{"ConfirmCloseMainWindow"});
        }
    }

    TEST_F(MenuBarKeysTest, AnOpenCellEditEndsBeforeTheBarTakesTheKeyboard)
    {
        for (Qt::Key opener : BarKeys)
        {
            SCOPED_TRACE(QKeySequence(opener).toString().toStdString());
            // Blanks the cell between rounds, so that the "12" left by F10 cannot pass for the
            // result of Alt.
            runtime::SetCellData(mw::Grid, 2, 1, 1, "");
            runtime::SetCursorCell(mw::Grid, 2, 1);
            activate(mainWindow());
            grid()->setFocus();
            ASSERT_NE(openEdit(), nullptr);
            // Cleared once the edit is open, so the single entry expected below is the end of the
            // edit and nothing from its opening.
            handlerCalls().clear();
            key(opener);
            EXPECT_EQ(calledNames(), std::vector<std::string>{"OnGridCellEdited"});
            EXPECT_FALSE(grid()->isEditing());
            // The typed text is stored, not dropped: the edit ends as if confirmed before the
            // focus moves to the bar.
            EXPECT_EQ(runtime::textOf(runtime::GetCellData(mw::Grid, 2, 1)), "12");
            EXPECT_EQ(QApplication::focusWidget(), bar());

            // Back in the grid the keys edit cells again.
            key(Qt::Key_Escape);
            ASSERT_EQ(QApplication::focusWidget(), grid());
            key(Qt::Key_7);
            EXPECT_TRUE(grid()->isEditing());
            // Leaves this edit before the next round writes to the cell.
            key(Qt::Key_Escape);
        }
    }

    TEST_F(MenuBarKeysTest, AltWithALetterTypesNothingIntoTheEditorAndChoosesNothing)
    {
        QLineEdit *editor = openEdit();
        ASSERT_NE(editor, nullptr);
        // F and E begin two of the menu titles, where a mnemonic would be looked for; 1 is a
        // character the cell would accept if Alt were ignored.
        for (Qt::Key letter : {Qt::Key_F, Qt::Key_E, Qt::Key_N, Qt::Key_1})
        {
            SCOPED_TRACE(QKeySequence(letter).toString().toStdString());
            key(letter, Qt::AltModifier);
            key(letter, Qt::AltModifier | Qt::ShiftModifier);
        }
        // A leaked Alt+1 would make this "121".
        EXPECT_EQ(editor->text().toStdString(), "12");
        EXPECT_TRUE(grid()->isEditing());
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar()->activeAction(), nullptr);
        EXPECT_TRUE(handlerCalls().empty());

        // Alt pressed with a letter is no lone Alt: the bar stays as it was.
        QTest::keyPress(editor, Qt::Key_Alt);
        // Sent between the press and the release of Alt, so the release does not complete a lone
        // Alt and must not move the focus to the bar.
        QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
        QTest::keyRelease(editor, Qt::Key_Alt);
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(editor->text().toStdString(), "12");
    }
}

// Catches what QDesktopServices is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In order of arrival with repeats kept, so the number of requests can be checked too.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by its name through the meta-object, so it must stay a slot
    // called "open" that takes a QUrl. Its meta-object code comes from the .moc included at the
    // end.
    void open(const QUrl &url) { urls << url; }
};

namespace
{
    TEST_F(MenuToolbarTest, TheNavPageOpensThroughTheDesktopAndNothingElseChanges)
    {
        runtime::SetModalSeam(nullptr);
        UrlCatcher catcher;
        // Requests with this scheme now go to the catcher and no browser starts. The page address
        // has to be https for the test to see it.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const std::string title = cell(0, 1);
        ui::OnViewFundNavPage();
        // Both functions are called directly, past the spies, so the real code runs. The toolbar
        // route has to reach the same page, hence the same address twice below.
        ui::OnToolbarButtonClicked(mw::button::FundNav);
        // The handler registration is global, so it is removed while the catcher still exists and
        // before other tests run.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        const QUrl expected(QString::fromStdString(ui::fundNavPageAddress()));
        EXPECT_TRUE(expected.isValid());
        EXPECT_EQ(catcher.urls, (QList<QUrl>{expected, expected}));
        EXPECT_EQ(ui::documentModified, 0);
        EXPECT_EQ(ui::saveMode, 0);
        EXPECT_EQ(cell(0, 1), title);
        EXPECT_EQ(runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount), 2);
    }
}

#include "MenuToolbarTest.moc"
