/*
 * Runs the help window inside its real modal loop and checks its text, the fit of its labels, its
 * size and place, and what it does to the main window meanwhile. Each case hands openThen a
 * command that opens the window and a check; the command blocks until the check closes the window,
 * so expectations about the open window belong in the check and those about the aftermath follow
 * the call. Unit text is held in GBK, while the literals here are UTF-8, so one side is converted
 * before a comparison.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QFontMetrics>
#include <QScreen>

#include "support/ProgramFixture.h"

#include "forms/HelpWindowIds.h"
#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "ui/HelpWindow.h"

using namespace testsupport;
namespace mw = forms::mainwindow;
namespace hw = forms::helpwindow;

namespace
{
    class HelpWindowTest : public ProgramTest
    {
    protected:
        // Opens the help window the given way and runs check inside its modal loop; the check
        // closes it. Fails when the command returns while the window is still loaded.
        void openThen(const std::function<void()> &open, std::function<void(QWidget *)> check)
        {
            // Shared ownership keeps the flag valid for the callback even if it runs after this
            // function has returned. The callback has to be registered before open(), which does
            // not come back until the window is closed.
            auto checked = std::make_shared<bool>(false);
            whenShown(hw::Window, [checked, check](QWidget *w) {
                *checked = true;
                check(w);
            });
            open();
            // If the window never appeared, the check and its expectations would be skipped
            // without a sound, so the flag turns that into a failure.
            EXPECT_TRUE(*checked);
            EXPECT_FALSE(runtime::IsWindowLoaded(hw::Window));
        }

        static void closeWithEsc(QWidget *help) { pressKey(help, Qt::Key_Escape); }
    };

    // Kept without line ends; the test appends CR LF to each entry, the last and the two empty
    // ones included.
    const char *const UsageLines[] = {
        "  购买基金，想必是很多人投资的选择。买了基金以后，怎样计算自己的投资收益呢？本软件帮你来解决。",
        "  使用本软件，你必须要知道购买基金的申购费率和赎回费率是多少，和基金公司公布的当日净值。",
        "",
        "  使用方法：",
        "",
        "  在你买了一支基金以后，打开软件，点击“新建”，填写表中的内容，按“确定”，然后再按“保存”。",
        "  要查看的时候，先上网查看基金净值，点“打开”，选择要打开的基金文件（就是你新建以后保存在电脑中的文件），点“添加”，输入当日净值，就能自动计算出该支基金的收益是多少。",
    };

    TEST_F(HelpWindowTest, ShowsTheUsageTextOfSevenLinesInGbk)
    {
        openThen([] { ui::OnHelpInstructions(); },
                 [](QWidget *help) {
                     const std::string text = runtime::ReadTextProperty(hw::UsageLabel, runtime::prop::Text);
                     // Bytes are counted here, not characters: GBK takes two per Chinese character
                     // or full-width mark. The fourth line is 2 spaces + 5 * 2 + 2 for CR LF = 14,
                     // and the seven lines give 96 + 90 + 2 + 14 + 2 + 96 + 170 = 470.
                     EXPECT_EQ(text.size(), 470u);
                     std::string expected;
                     for (const char *line : UsageLines)
                         expected += runtime::gbkFromUtf8(line) + "\r\n";
                     EXPECT_EQ(text, expected);
                     closeWithEsc(help);
                 });
    }

    TEST_F(HelpWindowTest, TheAuthorLabelsFitOnOneLineEach)
    {
        openThen([] { ui::OnHelpInstructions(); },
                 [](QWidget *help) {
                     for (runtime::UnitRef label : {hw::ContactLabel, hw::AuthorLabel})
                     {
                         const QString text = QString::fromStdString(
                             utf8(runtime::ReadTextProperty(label, runtime::prop::Text)));
                         SCOPED_TRACE(text.toStdString());
                         EXPECT_FALSE(text.isEmpty());
                         EXPECT_FALSE(text.contains('\n') || text.contains('\r'));
                         QWidget *w = widget(label);
                         ASSERT_NE(w, nullptr);
                         // The advance is measured in the label's own font, as one unbroken line.
                         // A text exactly as wide as the label still passes.
                         EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), w->width());
                     }
                     closeWithEsc(help);
                 });
    }

    TEST_F(HelpWindowTest, F1TheMenuItemAndTheToolbarButtonOpenTheSameCentredWindowWithAnEmptyTitle)
    {
        const std::vector<std::pair<const char *, std::function<void()>>> ways = {
            {"F1", [] { pressKey(mainWindow(), Qt::Key_F1); }},
            {"menu", [] { menuAction(mw::menu::Instructions)->trigger(); }},
            {"toolbar", [] { click(toolbarButton(mw::button::Help)); }},
        };
        // openThen also checks that the window is gone again, so each way starts from a closed
        // window.
        for (const auto &[name, open] : ways)
        {
            SCOPED_TRACE(name);
            openThen(open, [](QWidget *help) {
                EXPECT_EQ(runtime::ReadIntProperty(hw::Self, runtime::prop::Width), 682);
                EXPECT_EQ(runtime::ReadIntProperty(hw::Self, runtime::prop::Height), 359);
                const QRect screen = QGuiApplication::primaryScreen()->geometry();
                // The division drops a half pixel: on a 1920 by 1080 screen at the origin the
                // corner is (1238 / 2, 721 / 2) = (619, 360). The full screen geometry counts, not
                // the area left beside panels.
                EXPECT_EQ(help->frameGeometry().topLeft(),
                          QPoint(screen.left() + (screen.width() - 682) / 2,
                                 screen.top() + (screen.height() - 359) / 2));
                EXPECT_TRUE(help->windowTitle().isEmpty());
                closeWithEsc(help);
            });
        }
    }

    TEST_F(HelpWindowTest, WhileItIsOpenTheMainWindowTakesNoInputAndAfterwardsWorksAsBefore)
    {
        QWidget *main = mainWindow();
        const std::string title = cell(0, 1);
        openThen([] { ui::OnHelpInstructions(); },
                 [main](QWidget *help) {
                     EXPECT_FALSE(main->isEnabled());
                     // Should New get through, its window is closed again so that the test goes on.
                     bool purchaseShown = false;
                     // Armed before the click because New, if it ran, could block in its own
                     // window's loop and the lines below would have to wait; the timer still fires
                     // inside such a loop.
                     QTimer::singleShot(50, [&purchaseShown] {
                         purchaseShown = runtime::IsWindowLoaded(forms::purchasewindow::Window);
                         runtime::DestroyWindowOrUnit(forms::purchasewindow::Window, 1);
                     });
                     click(toolbarButton(mw::button::New));
                     // Ctrl+A is the menu key of New and Esc asks the main window to close, so a
                     // leak would show as a purchase window or as an unloaded main window.
                     QTest::keyClick(main, Qt::Key_A, Qt::ControlModifier);
                     QTest::keyClick(main, Qt::Key_Escape);
                     // Longer than the timer's 50 ms, so the flag is set before it is read and the
                     // timer is done with the reference before this scope ends.
                     QTest::qWait(100);
                     EXPECT_FALSE(purchaseShown);
                     EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window));
                     EXPECT_TRUE(help->isVisible());
                     closeWithEsc(help);
                 });
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(cell(0, 1), title);
        // Two rows are the bare header, the count the grid has at start.
        EXPECT_EQ(runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount), 2);
        EXPECT_EQ(ui::documentModified, 0);
        EXPECT_TRUE(seam.messageBoxes().empty());

        // The main window takes commands again; each showing starts afresh.
        openThen([] { menuAction(mw::menu::Instructions)->trigger(); },
                 [](QWidget *help) {
                     EXPECT_TRUE(help->isVisible());
                     // Closed directly this time instead of with Esc; this too has to end the
                     // modal loop, or openThen would not return.
                     help->close();
                 });
    }
}

namespace
{
    TEST_F(HelpWindowTest, OnceClosedTheMainWindowIsActiveAgainSoItsMenuKeysWork)
    {
        openThen([] { pressKey(mainWindow(), Qt::Key_F1); }, [](QWidget *help) { closeWithEsc(help); });
        // Window activation arrives as events, so they are delivered before the active window is
        // read.
        processEvents();
        EXPECT_EQ(QApplication::activeWindow(), mainWindow());
        // F1 again, where the focus is, without making the window active first.
        openThen(
            [] {
                // Chosen when the command runs, after the first window has closed. The window
                // itself is the fallback when none of its children holds the focus.
                QWidget *target = mainWindow()->focusWidget() ? mainWindow()->focusWidget() : mainWindow();
                QTest::keyClick(target, Qt::Key_F1);
            },
            [](QWidget *help) { closeWithEsc(help); });
    }
}
