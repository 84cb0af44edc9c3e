/*
 * Closes the main window by close box, Esc, menu, toolbar and session end, and checks when the
 * question about saving appears and what each answer does to the window, the grid and the files on
 * disk. Dialogs are scripted: a test queues answers on seam before it acts, and afterwards reads
 * from seam which boxes and file dialogs were asked for. Which path a save takes depends on shared
 * state in ui, which asAfterNew and asAfterSaveOrOpen set up, so they are called after the grid is
 * filled and before the close. A close may finish only on a later turn of the event loop, hence
 * the event processing before the window is checked.
 */
#include <filesystem>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>

#include "support/FundFileBytes.h"
#include "support/LedgerDriver.h"

#include "forms/MainWindowIds.h"
#include "store/Database.h"
#include "ui/ClosePrompt.h"
#include "ui/OpenCommand.h"
#include "ui/SaveCommands.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

namespace
{
    class ClosePromptTest : public LedgerTest
    {
    protected:
        void TearDown() override
        {
            // A leftover answer means that a dialog the test counted on never appeared, which the
            // test's other checks might not notice.
            EXPECT_TRUE(seam.allAnswersUsed());
            LedgerTest::TearDown();
        }

        static void closeBox()
        {
            mainWindow()->close();
            processEvents();
        }

        static bool mainWindowLoaded() { return runtime::IsWindowLoaded(mw::Window); }

        // The grid changed as a user changes it: a purchase registered and the toolbar's Paste.
        void changeTheGrid()
        {
            // Both steps are needed for a prompt: a purchase alone does not count as a change, and
            // a paste without a data row leaves nothing to save.
            registerPurchase();
            // Paste writes into the cursor's cell, so the cursor goes to row 2, the purchase row,
            // before the click.
            runtime::SetCursorCell(mw::Grid, 2, 9);
            QGuiApplication::clipboard()->setText("x");
            click(toolbarButton(mw::button::Paste));
            // A failed ASSERT leaves only this helper, not the calling test, which then goes on
            // and fails at its own checks.
            ASSERT_EQ(ui::documentModified, 1);
            ASSERT_EQ(cell(2, 9), "x");
        }

        std::string dataFolder() const { return programFolder() + "/databases"; }

        // A fund file left open under the alias an open uses.
        void holdAnOpenedFile()
        {
            const std::string path = dataFolder() + "/opened.dat";
            ASSERT_TRUE(store::CreateDatabase(path, {{runtime::gbkFromUtf8("日期"), store::fieldtype::Text, 14}}));
            // openedFileStillOpen() looks for this same alias, so the two spellings have to stay
            // alike.
            ASSERT_TRUE(store::OpenDatabase(path, runtime::gbkFromUtf8("打开文件")));
        }

        // Selecting the alias serves as the probe: it succeeds while the file is open and fails
        // once the close has released it.
        static bool openedFileStillOpen() { return store::SetCurrentDatabase(runtime::gbkFromUtf8("打开文件")); }

        void expectThePrompt(std::size_t index = 0)
        {
            // Guards the access below. The index counts the boxes recorded so far, the save's own
            // messages included, so a second prompt in a test without other boxes is index 1.
            ASSERT_GT(seam.messageBoxes().size(), index);
            const ScriptedSeam::MessageBoxCall &box = seam.messageBoxes()[index];
            EXPECT_EQ(utf8(box.text), "    窗口将被关闭，是否保存所作的修改？. . .         ");
            EXPECT_EQ(box.style, runtime::msgbox::YesNoCancel);
            EXPECT_EQ(utf8(box.caption), "关闭窗口");
        }
    };

    TEST_F(ClosePromptTest, WithoutAChangeTheCloseBoxClosesWithoutAPrompt)
    {
        // Gives the close something to release, so the test also covers the clean-up on the path
        // that asks nothing.
        holdAnOpenedFile();
        closeBox();
        EXPECT_TRUE(seam.messageBoxes().empty());
        EXPECT_FALSE(mainWindowLoaded());
        EXPECT_FALSE(openedFileStillOpen());
    }

    TEST_F(ClosePromptTest, CancelKeepsTheWindowTheGridAndTheOpenedFile)
    {
        holdAnOpenedFile();
        changeTheGrid();
        // After New a save has to ask for a file, so the empty list of file dialogs below shows
        // that Cancel started no save.
        testsupport::asAfterNew();
        seam.answerMessageBox(runtime::msgbox::AnswerCancel);
        closeBox();
        expectThePrompt();
        EXPECT_TRUE(mainWindowLoaded());
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_TRUE(openedFileStillOpen());
        EXPECT_TRUE(seam.fileDialogs().empty());
        EXPECT_EQ(ui::documentModified, 1);
        EXPECT_EQ(cell(2, 9), "x");

        // Asked again on the next close.
        seam.answerMessageBox(runtime::msgbox::AnswerNo);
        closeBox();
        EXPECT_EQ(seam.messageBoxes().size(), 2u);
        EXPECT_FALSE(mainWindowLoaded());
    }

    TEST_F(ClosePromptTest, EscIsTheCloseBoxAndNoClosesWithoutSaving)
    {
        holdAnOpenedFile();
        changeTheGrid();
        testsupport::asAfterNew();
        seam.answerMessageBox(runtime::msgbox::AnswerNo);
        // No cell edit is open, so Esc reaches the window as a close. During an edit it would only
        // restore the cell's old text.
        pressKey(mainWindow(), Qt::Key_Escape);
        processEvents();
        expectThePrompt();
        EXPECT_TRUE(seam.fileDialogs().empty());
        EXPECT_FALSE(mainWindowLoaded());
        EXPECT_FALSE(openedFileStillOpen());
    }

    TEST_F(ClosePromptTest, YesSavesAndThenCloses)
    {
        changeTheGrid();
        testsupport::asAfterNew();
        const std::string path = dataFolder() + "/fund.dat";
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        closeBox();
        expectThePrompt();
        // The prompt is the only box: a save that succeeds shows none, while one that fails adds a
        // message of its own.
        EXPECT_EQ(seam.messageBoxes().size(), 1u);
        EXPECT_EQ(seam.fileDialogs().size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(mainWindowLoaded());
    }

    // Every way to ask for a close, each answered Yes with a save that does not happen: the
    // window stays with its rows; a later Yes whose save succeeds closes.
    TEST_F(ClosePromptTest, YesWithASaveThatDoesNotHappenKeepsTheWindowAndItsRows)
    {
        enum class Request
        {
            CloseBox,
            Esc,
            Exit,
            SessionEnd
        };
        // DialogCancelled and NoFileChosen both end in a cancelled file dialog but start from a
        // different saveMode, 1 and 0. Fails accepts a path whose folder does not exist, so the
        // write itself goes wrong.
        enum class Save
        {
            DialogCancelled,
            Fails,
            NoFileChosen
        };
        struct Case
        {
            Request request;
            Save save;
        };
        // Ten of the twelve combinations; NoFileChosen runs only with CloseBox and SessionEnd.
        // They can share one window because none of them may close it.
        const Case cases[] = {
            {Request::CloseBox, Save::DialogCancelled},
            {Request::Esc, Save::DialogCancelled},
            {Request::Exit, Save::DialogCancelled},
            {Request::SessionEnd, Save::DialogCancelled},
            {Request::CloseBox, Save::Fails},
            {Request::Esc, Save::Fails},
            {Request::Exit, Save::Fails},
            {Request::SessionEnd, Save::Fails},
            {Request::CloseBox, Save::NoFileChosen},
            {Request::SessionEnd, Save::NoFileChosen},
        };
        // A folder where the fund's file cannot be made.
        const std::string missingFolder = dataFolder() + "/gone/fund.dat";
        registerPurchase();
        // The day row is what marks the grid changed. It also brings the count to 4: two rows of
        // the empty grid, the purchase and this day.
        addDay("1.05");
        // Takes the ten columns of each row in order, 40 texts for 4 rows, so a lost row shows up
        // in the comparison as well as an altered cell.
        const auto gridTexts = [] {
            std::vector<std::string> texts;
            for (int r = 0; r < rowCount(); ++r)
                for (int c = 0; c < 10; ++c)
                    texts.push_back(cell(r, c));
            return texts;
        };
        const std::vector<std::string> rows = gridTexts();
        ASSERT_EQ(rowCount(), 4);
        for (const Case &c : cases)
        {
            SCOPED_TRACE(testing::Message() << int(c.request) << "/" << int(c.save));
            // Forgets the boxes of the case before, so that index 0 in expectThePrompt() means the
            // prompt of this one.
            seam.clear();
            c.save == Save::NoFileChosen ? testsupport::asAfterSaveOrOpen() : testsupport::asAfterNew();
            // Queued ahead of the Ok for a failing save, because the prompt is the first message
            // box to take an answer.
            seam.answerMessageBox(runtime::msgbox::AnswerYes);
            // With no file chosen the save asks for one, and Cancel there keeps the window.
            if (c.save == Save::Fails)
            {
                seam.answerFileDialog(runtime::gbkFromUtf8(missingFolder));
                seam.answerMessageBox(runtime::msgbox::AnswerOk); // the save's own "not saved"
            }
            else
            {
                seam.cancelFileDialog();
            }

            switch (c.request)
            {
            case Request::CloseBox:
                closeBox();
                break;
            case Request::Esc:
                pressKey(mainWindow(), Qt::Key_Escape);
                processEvents();
                break;
            case Request::Exit:
                menuAction(mw::menu::Exit)->trigger();
                processEvents();
                break;
            case Request::SessionEnd:
                // The argument true permits a question to the user. The result true means that the
                // session must not end, here because the rows did not reach a file.
                EXPECT_TRUE(ui::refusesSessionEnd(true)) << "the log-off must be refused";
                processEvents();
                break;
            }
            expectThePrompt();
            EXPECT_TRUE(seam.allAnswersUsed());
            // An ASSERT, since reading the grid and running the remaining cases need a loaded
            // window.
            ASSERT_TRUE(mainWindowLoaded());
            EXPECT_TRUE(mainWindow()->isVisible());
            EXPECT_EQ(ui::documentModified, 1);
            EXPECT_EQ(gridTexts(), rows);
            // A save that did not happen must leave the mode as it was set before the close. If it
            // fell from 1 to 0 after a failure, the next save would no longer count as one of a
            // new fund.
            EXPECT_EQ(ui::saveMode, c.save == Save::NoFileChosen ? 0 : 1);
            // Proves that no partial file was left and also that the failing save did not create
            // the folder "gone".
            EXPECT_TRUE(std::filesystem::is_empty(dataFolder()));
        }

        seam.clear();
        const std::string path = dataFolder() + "/fund.dat";
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        // Needed again because the last case left saveMode at 0.
        testsupport::asAfterNew();
        closeBox();
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(mainWindowLoaded());
    }

    // With no data row there is nothing to save: no prompt, nothing written, the window closes.
    TEST_F(ClosePromptTest, WithNoDataRowTheCloseAsksNothingAndWritesNothing)
    {
        // A paste at start-up changes no data row.
        QGuiApplication::clipboard()->setText("x");
        click(toolbarButton(mw::button::Paste));
        // The change mark is set and still no prompt follows, so the mark alone is not enough
        // without a data row.
        ASSERT_EQ(ui::documentModified, 1);
        closeBox();
        EXPECT_TRUE(seam.messageBoxes().empty());
        EXPECT_FALSE(mainWindowLoaded());
    }

    // A fund opened and changed, then New left with Esc: the old fund's file is not replaced by
    // the empty grid at the close.
    TEST_F(ClosePromptTest, AfterANewThatWasLeftTheCloseLeavesTheOpenedFundsFileAlone)
    {
        registerPurchase();
        addDay("1.05");
        const std::string path = dataFolder() + "/fund.dat";
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        menuAction(mw::menu::SaveAs)->trigger();
        processEvents();
        // Opening the file just saved makes it the fund's current file, the one that a wrong save
        // at the close would overwrite.
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        menuAction(mw::menu::Open)->trigger();
        processEvents();
        addDay("1.1");
        // Read after the further day was added but not saved, so writing either the changed rows
        // or the empty grid would alter these bytes.
        const auto saved = fundfile::readFile(path);
        ASSERT_TRUE(saved);

        withRegistrationWindow([](QWidget *window) { pressKey(window, Qt::Key_Escape); });
        // Two rows are what an empty grid has, so the added days are gone from the grid although
        // New was abandoned.
        ASSERT_EQ(rowCount(), 2);
        menuAction(mw::menu::Exit)->trigger();
        processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seam.messageBoxes().empty());
        EXPECT_FALSE(mainWindowLoaded());
        EXPECT_EQ(fundfile::readFile(path), saved);
    }

    // A fund shown with no file chosen or opened: Yes asks for the file through the save dialog.
    TEST_F(ClosePromptTest, YesWithNoFileChosenAsksForOneAndSaves)
    {
        changeTheGrid();
        // This state normally means that a file is known and needs no dialog. With the path empty,
        // the save has to fall back to asking.
        testsupport::asAfterSaveOrOpen();
        ASSERT_EQ(ui::currentFilePathText(), "");
        const std::string path = dataFolder() + "/fund.dat";
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        closeBox();
        expectThePrompt();
        EXPECT_EQ(seam.messageBoxes().size(), 1u);
        ASSERT_EQ(seam.fileDialogs().size(), 1u);
        EXPECT_TRUE(seam.fileDialogs()[0].save);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(mainWindowLoaded());
    }

    TEST_F(ClosePromptTest, AfterASaveTheCloseStillAsksAndNoSavesNoMore)
    {
        changeTheGrid();
        testsupport::asAfterNew();
        const std::string path = dataFolder() + "/fund.dat";
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        // Saving does not take back the change mark, which is why the close below still asks.
        ui::OnFileSave();
        ASSERT_TRUE(std::filesystem::exists(path));
        const auto savedAt = std::filesystem::last_write_time(path);

        seam.answerMessageBox(runtime::msgbox::AnswerNo);
        closeBox();
        expectThePrompt();
        // The one dialog is that of OnFileSave() above; together with the unchanged write time it
        // shows that No saved nothing again.
        EXPECT_EQ(seam.fileDialogs().size(), 1u);
        EXPECT_EQ(std::filesystem::last_write_time(path), savedAt);
        EXPECT_FALSE(mainWindowLoaded());
    }

    TEST_F(ClosePromptTest, AConfirmedPurchaseAloneIsNoChange)
    {
        registerPurchase();
        // The third row proves that there is data to save, so the absent prompt comes from the
        // absent change and not from an empty grid.
        ASSERT_EQ(rowCount(), 3);
        closeBox();
        EXPECT_TRUE(seam.messageBoxes().empty());
        EXPECT_FALSE(mainWindowLoaded());
    }

    TEST_F(ClosePromptTest, AfterADayRowYesSavesTheLedgerShownIntoTheChosenFile)
    {
        registerPurchase();
        addDay("1.05");
        ASSERT_EQ(rowCount(), 4);
        const std::string path = dataFolder() + "/fund.dat";
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        seam.answerFileDialog(runtime::gbkFromUtf8(path));
        closeBox();
        expectThePrompt();
        EXPECT_FALSE(mainWindowLoaded());
        ASSERT_TRUE(store::OpenDatabase(path, "check"));
        // One record for each data row: 4 grid rows less the 2 of an empty grid leave the purchase
        // and the day.
        EXPECT_EQ(store::GetRecordCount(), 2);
    }

    TEST_F(ClosePromptTest, ExitWithCancelStaysAndWithNoClosesOnTheNextTurnWithoutASecondPrompt)
    {
        changeTheGrid();
        seam.answerMessageBox(runtime::msgbox::AnswerCancel);
        menuAction(mw::menu::Exit)->trigger();
        processEvents();
        EXPECT_TRUE(mainWindowLoaded());

        seam.answerMessageBox(runtime::msgbox::AnswerNo);
        // The prompt is answered inside trigger(), but the window goes only on the next turn of
        // the event loop. Processing events before the following check would hide that delay.
        menuAction(mw::menu::Exit)->trigger();
        EXPECT_TRUE(mainWindowLoaded()) << "the close is deferred";
        QCoreApplication::processEvents();
        EXPECT_FALSE(mainWindowLoaded());
        // One box for each Exit: the deferred close must not ask a third time.
        EXPECT_EQ(seam.messageBoxes().size(), 2u);
        expectThePrompt(1);
    }

    TEST_F(ClosePromptTest, TheToolbarExitWithoutAChangeClosesWithoutAPrompt)
    {
        click(toolbarButton(mw::button::Exit));
        processEvents();
        EXPECT_TRUE(seam.messageBoxes().empty());
        EXPECT_FALSE(mainWindowLoaded());
    }

    // A log-off or shutdown cannot be staged here; the session manager's request must at least
    // reach the close prompt.
    TEST_F(ClosePromptTest, TheSessionManagersRequestIsConnected)
    {
        QString dump;
        // A Qt message handler is a plain function pointer, so the lambda cannot capture dump and
        // reaches it through a static pointer instead.
        static QString *sink = nullptr;
        sink = &dump;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                                                    const QString &m) { *sink += m + '\n'; });
        qApp->dumpObjectInfo();
        // Restored before the ASSERT, which may leave the test early; the handler would otherwise
        // go on writing to a local string that is gone.
        qInstallMessageHandler(previous);
        // The dump names a signal only if something is connected to it, so finding the text shows
        // a receiver. indexOf gives -1 when it is absent.
        const qsizetype at = dump.indexOf("signal: commitDataRequest(QSessionManager&)");
        ASSERT_GE(at, 0) << dump.toStdString();
    }

    TEST_F(ClosePromptTest, ALogOffAfterAChangeAsksAndCancelRefusesIt)
    {
        changeTheGrid();
        seam.answerMessageBox(runtime::msgbox::AnswerCancel);
        EXPECT_TRUE(ui::refusesSessionEnd(true));
        expectThePrompt(0);
        processEvents();
        EXPECT_TRUE(mainWindowLoaded());

        seam.answerMessageBox(runtime::msgbox::AnswerNo);
        // No gives up the changes, so the session may end, and the window closes once events are
        // processed.
        EXPECT_FALSE(ui::refusesSessionEnd(true));
        expectThePrompt(1);
        processEvents();
        EXPECT_FALSE(mainWindowLoaded());
    }

    TEST_F(ClosePromptTest, ALogOffThatAllowsNoQuestionAsksNothing)
    {
        changeTheGrid();
        // With false no question may be asked, so the session end is accepted despite the change.
        // Unlike the answer No, this leaves the window loaded.
        EXPECT_FALSE(ui::refusesSessionEnd(false));
        processEvents();
        EXPECT_TRUE(seam.messageBoxes().empty());
        EXPECT_TRUE(mainWindowLoaded());
    }
}
