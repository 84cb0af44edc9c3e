/*
 * Runs the same checks over both ways of asking for the fund page, with a scripted seam standing
 * between the program and the desktop. The seam records the addresses and message boxes, and can
 * be told to fail the browser start. Each pass clears it, gives the command, lets events run and
 * then reads the record.
 */
#include <QAction>

#include "forms/MainWindowIds.h"
#include "support/ProgramFixture.h"
#include "ui/GlobalState.h"
#include "ui/MainWindowCommands.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

// The outside fund page from the Help menu and from the toolbar: where no browser can be started,
// a message box names the address.
namespace
{
    class FundNavPageTest : public ProgramTest
    {
    protected:
        // An answer left over means that a box the test expected never came.
        void TearDown() override
        {
            EXPECT_TRUE(seam.allAnswersUsed());
            ProgramTest::TearDown();
        }
    };

    // The table is built before any window exists, so each lambda looks up its menu item or button
    // only when it is called.
    const struct
    {
        const char *what;
        std::function<void()> give;
    } commands[] = {
        {"menu item", [] { runtime::menuAction(mw::Window, mw::menu::FundNavPage)->trigger(); }},
        {"toolbar button",
         [] { QTest::mouseClick(runtime::toolbarButton(mw::Toolbar, mw::button::FundNav), Qt::LeftButton); }},
    };

    TEST_F(FundNavPageTest, ABrowserThatStartsShowsNoBox)
    {
        for (const auto &c : commands)
        {
            SCOPED_TRACE(c.what);
            // Without this, the second pass would also see the first one's address and box.
            seam.clear();
            c.give();
            processEvents();
            EXPECT_EQ(seam.webAddresses(), std::vector<std::string>{ui::fundNavPageAddress()});
            EXPECT_TRUE(seam.messageBoxes().empty());
        }
    }

    TEST_F(FundNavPageTest, NoBrowserShowsABoxNamingTheAddressAndChangesNothingElse)
    {
        const std::string title = cell(0, 1);
        for (const auto &c : commands)
        {
            SCOPED_TRACE(c.what);
            seam.clear();
            seam.failWebAddresses();
            seam.answerMessageBox(runtime::msgbox::AnswerOk);
            c.give();
            processEvents();
            EXPECT_EQ(seam.webAddresses(), std::vector<std::string>{ui::fundNavPageAddress()});
            // Asserted, since the next line takes element 0.
            ASSERT_EQ(seam.messageBoxes().size(), 1u);
            const ScriptedSeam::MessageBoxCall &box = seam.messageBoxes()[0];
            EXPECT_EQ(utf8(box.text),
                      "未能启动浏览器。请在浏览器中打开这个网址查看基金净值：\n" + ui::fundNavPageAddress());
            EXPECT_EQ(box.style, runtime::msgbox::Ok | runtime::msgbox::IconExclamation);
            EXPECT_EQ(utf8(box.caption), "查看基金净值");
        }
        // Checked after both passes, so a change made by either command shows.
        EXPECT_EQ(ui::documentModified, 0);
        EXPECT_EQ(ui::saveMode, 0);
        EXPECT_EQ(cell(0, 1), title);
        EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window));
    }
}
