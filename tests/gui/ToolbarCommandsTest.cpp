/*
 * Sets up one known program state, clicks a single toolbar button and compares full snapshots
 * taken before and after. observe() collects a snapshot from the grid, the clipboard, the
 * program's flags, the seam that records dialogs and web addresses, and the filter that counts
 * windows; expectedAfter() turns the first snapshot into the one the command should leave. Because
 * whole snapshots are compared, a second command run by the same click shows up as a difference.
 * The filter has to be installed before the click, since it closes the windows that New and Help
 * open.
 */
#include "support/ProgramFixture.h"

#include "forms/HelpWindowIds.h"
#include "forms/MainWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "ui/RecordCommands.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

// A click on each toolbar button runs its own command and no other, told apart by what each
// command leaves behind.
namespace
{
    // What the commands change, taken before and after a click.
    struct Effects
    {
        int purchaseShown = 0;
        int helpShown = 0;
        int messageBoxes = 0;
        int openDialogs = 0;
        int saveDialogs = 0;
        int webAddresses = 0;
        int rows = 0;
        int documentModified = 0;
        int saveMode = 0;
        int selectionFirst = -1, selectionLast = -1;
        std::string clipboard;
        std::string cell30;
        bool mainLoaded = true;
        // Compares every field, so a new field joins the check by itself; PrintTo has to be
        // extended by hand.
        bool operator==(const Effects &) const = default;
    };

    // GoogleTest finds this through the namespace of its argument and describes a failed
    // comparison with it instead of raw bytes.
    void PrintTo(const Effects &e, std::ostream *os)
    {
        *os << "purchase " << e.purchaseShown << ", help " << e.helpShown << ", boxes " << e.messageBoxes << ", open "
            << e.openDialogs << ", save " << e.saveDialogs << ", web " << e.webAddresses << ", rows " << e.rows
            << ", modified " << e.documentModified << ", mode " << e.saveMode << ", selection " << e.selectionFirst
            << ".." << e.selectionLast << ", clipboard '" << e.clipboard << "', (3,0) '" << e.cell30 << "', main "
            << e.mainLoaded;
    }

    // Counts the shown registration and help windows and closes each on the next turn.
    class ModalCloser : public QObject
    {
        Q_OBJECT

    public:
        int purchase = 0, help = 0;

    protected:
        // Installed on the application object, so it sees the events of other objects too;
        // comparing with the window's own widget keeps the Show events of child widgets from being
        // counted. It returns false in each case, so the event goes on to its receiver.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Show)
                return false;
            for (auto [window, count] :
                 {std::pair{forms::purchasewindow::Window, &purchase}, std::pair{forms::helpwindow::Window, &help}})
                if (watched == runtime::windowWidget(window))
                {
                    ++*count;
                    runtime::DestroyWindowOrUnit(window);
                }
            return false;
        }
    };

    class ToolbarCommandsTest : public ProgramTest, public ::testing::WithParamInterface<int>
    {
    protected:
        void SetUp() override
        {
            ProgramTest::SetUp();
            qApp->installEventFilter(&closer);
            ui::EnableRecordCommands();
            // Rows 0 and 1 are the header, which leaves 2 and 3 for data, with row 3 selected
            // across columns 0 and 1. The clipboard text differs from the selected cells, so that
            // both Copy and Paste leave a visible change.
            runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, 4);
            runtime::SetCellData(mw::Grid, 2, 0, runtime::cellkind::Text, "2024");
            runtime::SetCellData(mw::Grid, 3, 0, runtime::cellkind::Text, "day");
            runtime::SetCellData(mw::Grid, 3, 1, runtime::cellkind::Text, "x");
            runtime::SetCursorCell(mw::Grid, 3, 0);
            runtime::gridOf(mw::Grid)->model().selectRange({3, 0, 3, 1});
            runtime::SetClipboardText("clip");
            // A fund not yet saved: Save asks for a file name as Save As does, but keeps the mode.
            testsupport::asAfterNew();
            // With the file dialog cancelled and the question answered No, Open, Save and Delete
            // leave nothing but the recorded request.
            seam.cancelFileDialog();
            seam.answerMessageBox(runtime::msgbox::AnswerNo);
        }

        void TearDown() override
        {
            qApp->removeEventFilter(&closer);
            ProgramTest::TearDown();
        }

        Effects observe() const
        {
            Effects e;
            e.purchaseShown = closer.purchase;
            e.helpShown = closer.help;
            e.messageBoxes = static_cast<int>(seam.messageBoxes().size());
            for (const runtime::FileDialogRequest &r : seam.fileDialogs())
                ++(r.save ? e.saveDialogs : e.openDialogs);
            e.webAddresses = static_cast<int>(seam.webAddresses().size());
            e.mainLoaded = runtime::IsWindowLoaded(mw::Window);
            e.documentModified = ui::documentModified;
            e.saveMode = ui::saveMode;
            e.clipboard = runtime::GetClipboardText().value_or("");
            // After Exit there is no grid to read, and the fields keep their defaults: 0 rows,
            // selection -1 to -1 and an empty cell. The Exit case of expectedAfter() writes the
            // same values.
            if (e.mainLoaded)
            {
                e.rows = runtime::ReadIntProperty(mw::Grid, runtime::prop::GridRowCount);
                e.selectionFirst = runtime::GetSelectionFirstRow(mw::Grid);
                e.selectionLast = runtime::GetSelectionLastRow(mw::Grid);
                e.cell30 = cell(3, 0);
            }
            return e;
        }

        ModalCloser closer;
    };

    // What each button's command alone changes.
    Effects expectedAfter(int entry, Effects e)
    {
        // e starts as the snapshot before the click, so a case names only what changes. An entry
        // without a case comes back unchanged, and the test would then expect the click to do
        // nothing.
        switch (entry)
        {
        case mw::button::New: // the grid cut to its header rows, then the registration window
            e.purchaseShown = 1;
            e.rows = 2;
            e.selectionFirst = e.selectionLast = -1;
            e.cell30.clear();
            break;
        case mw::button::Open:
            e.openDialogs = 1;
            break;
        case mw::button::Save:
            e.saveDialogs = 1;
            break;
        case mw::button::SaveAs:
            e.saveDialogs = 1;
            // The mode changes although the dialog is cancelled; nothing else tells Save As from
            // Save here.
            e.saveMode = 2;
            break;
        case mw::button::Add:
            e.rows = 5;
            e.documentModified = 1;
            break;
        case mw::button::Delete: // asks, and No deletes nothing
            e.messageBoxes = 1;
            break;
        case mw::button::Copy:
            e.clipboard = "day\tx";
            break;
        case mw::button::Paste:
            e.documentModified = 1;
            e.cell30 = "clip";
            e.selectionFirst = e.selectionLast = 3; // the pasted cell leaves the selection, (3,1) stays
            break;
        case mw::button::SelectAll:
            // The last selected row is already 3, so only the first one moves.
            e.selectionFirst = 2;
            break;
        case mw::button::Help:
            e.helpShown = 1;
            break;
        case mw::button::FundNav:
            e.webAddresses = 1;
            break;
        case mw::button::Exit:
            e.mainLoaded = false;
            e.rows = 0;
            e.selectionFirst = e.selectionLast = -1;
            e.cell30.clear();
            break;
        }
        return e;
    }

    TEST_P(ToolbarCommandsTest, AClickRunsExactlyItsOwnCommand)
    {
        const int entry = GetParam();
        const Effects before = observe();
        click(toolbarButton(entry));
        processEvents();
        EXPECT_EQ(observe(), expectedAfter(entry, before));
    }

    // A new button needs a value here and a case in expectedAfter().
    INSTANTIATE_TEST_SUITE_P(EveryButton, ToolbarCommandsTest,
                             ::testing::Values(mw::button::New, mw::button::Open, mw::button::Save, mw::button::SaveAs,
                                               mw::button::Add, mw::button::Delete, mw::button::Copy, mw::button::Paste,
                                               mw::button::SelectAll, mw::button::Help, mw::button::FundNav,
                                               mw::button::Exit));
}

#include "ToolbarCommandsTest.moc"
