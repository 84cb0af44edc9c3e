#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMenu>

#include "gui/FundFileFixture.h"
#include "ledger/NumberRules.h"
#include "ui/ClosePrompt.h"
#include "ui/DayRows.h"

using namespace fundtest;

// A NAV typed into a day row and left open, then a command: whatever runs the command, the edit
// ends first as Enter ends it, so the row is computed in the grid and in the saved file.
namespace
{
    // The design purchase (units 9850, redemption 0.5 %, balance 9800.75, cumulative -199.25)
    // and a day row of NAV 1.0123.
    const testsupport::RowTexts firstDay{"9921.3", "120.55", "-78.7"};
    const std::vector<double> firstDayNumbers{1.0123, 9921.3, 120.55, -78.7};
    // A second day of NAV 1.04, computed from the first day's computed texts.
    const testsupport::RowTexts secondDay{"10192.78", "271.48", "192.78"};

    class EndEditTest : public FundFileTest
    {
    public:
        // For the tables of commands below.
        using FundFileTest::choose;
        using LedgerTest::clickCell;
        using LedgerTest::grid;
        using ProgramTest::click;
        using ProgramTest::mainWindow;
        using ProgramTest::toolbarButton;

    protected:
        void SetUp() override
        {
            FundFileTest::SetUp();
            registerPurchase();
            ASSERT_EQ(cell(2, 4), "9850");
            click(toolbarButton(mw::button::Add));
            processEvents();
            ASSERT_EQ(rowCount(), 4);
            // Only the end of the edit may mark the grid changed, or the close box would not ask.
            testsupport::asUnchanged();
        }

        void TearDown() override
        {
            EXPECT_TRUE(seam.allAnswersUsed());
            FundFileTest::TearDown();
        }

        std::string savedPath() const { return dataPath("fund.dat"); }

        // Types the text into the cell and leaves the edit open.
        static void typeWithoutEnding(int row, int column, const std::string &utf8)
        {
            clickCell(row, column);
            const QString text = QString::fromUtf8(utf8);
            typeText(grid(), text.left(1));
            typeText(editor(), text.mid(1));
            ASSERT_TRUE(grid()->isEditing());
        }

    public:
        static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
        {
            QTest::keyClick(QApplication::focusWidget(), k, modifiers);
            processEvents();
        }

        void answerSave() { seam.answerFileDialog(gbk(savedPath())); }

    protected:
        // NAV, balance, day's and cumulative profit or loss of a saved record.
        std::vector<double> savedNumbers(std::size_t record) const
        {
            const auto image = fundfile::parseFile(savedPath());
            if (!image || image->records.size() <= record)
                return {};
            std::vector<double> numbers;
            for (int field = 9; field <= 12; ++field)
                numbers.push_back(fundfile::number(image->records[record], field));
            return numbers;
        }

    public:
        // A right-button press over a cell, with the pointer there; chooses an item of the pop-up.
        static void rightClickChoosing(int row, int column, int itemIndex)
        {
            auto *timer = new QTimer(qApp);
            auto tries = std::make_shared<int>(0);
            QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, itemIndex] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu && ++*tries < 500)
                    return;
                timer->stop();
                timer->deleteLater();
                ASSERT_NE(menu, nullptr) << "no pop-up menu was shown";
                QAction *item = menu->actions().value(itemIndex);
                ASSERT_NE(item, nullptr);
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
            });
            timer->start(10);
            const QPoint at = grid()->cellRect(row, column).center();
            QCursor::setPos(grid()->viewport()->mapToGlobal(at));
            QTest::mousePress(grid()->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(grid()->viewport(), Qt::RightButton, Qt::NoModifier, at);
            processEvents();
        }
    };

    // A command given with the NAV edit of row 3 open.
    struct CommandCase
    {
        const char *name;
        std::function<void(EndEditTest &)> run;
    };

    void PrintTo(const CommandCase &c, std::ostream *os)
    {
        *os << c.name;
    }

    std::string caseName(const ::testing::TestParamInfo<CommandCase> &info)
    {
        return info.param.name;
    }

    class EndEditBySave : public EndEditTest, public ::testing::WithParamInterface<CommandCase>
    {
    };

    TEST_P(EndEditBySave, ComputesTheRowInTheGridAndInTheFile)
    {
        typeWithoutEnding(3, 5, "1.0123");
        GetParam().run(*this);

        EXPECT_FALSE(grid()->isEditing());
        EXPECT_EQ(cell(3, 5), "1.0123");
        EXPECT_EQ(computed(3), firstDay);
        EXPECT_EQ(navColour(3), ledger::NavRed);
        EXPECT_EQ(ui::documentModified, 1);
        EXPECT_EQ(cursor(), (runtime::CellPos{3, 5})) << "the cursor stays on the edited cell";
        EXPECT_EQ(savedNumbers(1), firstDayNumbers);
        EXPECT_EQ(ui::saveMode, 0);
    }

    const CommandCase saveCases[] = {
        {"CtrlS",
         [](EndEditTest &t) {
             t.answerSave();
             EndEditTest::key(Qt::Key_S);
         }},
        {"MenuSave",
         [](EndEditTest &t) {
             t.answerSave();
             EndEditTest::choose(mw::menu::Save);
         }},
        {"MenuSaveAs",
         [](EndEditTest &t) {
             t.answerSave();
             EndEditTest::choose(mw::menu::SaveAs);
         }},
        {"ToolbarSave",
         [](EndEditTest &t) {
             t.answerSave();
             EndEditTest::click(EndEditTest::toolbarButton(mw::button::Save));
         }},
        {"ToolbarSaveAs",
         [](EndEditTest &t) {
             t.answerSave();
             EndEditTest::click(EndEditTest::toolbarButton(mw::button::SaveAs));
         }},
        // A click into another cell ends the edit before the cursor moves; the cursor then stays
        // where the click put it, so it is put back for the comparison.
        {"ClickElsewhereThenSave",
         [](EndEditTest &t) {
             EndEditTest::clickCell(2, 9);
             ASSERT_FALSE(EndEditTest::grid()->isEditing());
             runtime::SetCursorCell(mw::Grid, 3, 5);
             t.answerSave();
             EndEditTest::key(Qt::Key_S);
         }},
    };

    INSTANTIATE_TEST_SUITE_P(Commands, EndEditBySave, ::testing::ValuesIn(saveCases), caseName);

    class EndEditByAdd : public EndEditTest, public ::testing::WithParamInterface<CommandCase>
    {
    };

    // The next day computes from the day before, not from a row left without its figures.
    TEST_P(EndEditByAdd, ComputesTheRowBeforeTheNextOneIsAdded)
    {
        typeWithoutEnding(3, 5, "1.0123");
        GetParam().run(*this);

        ASSERT_EQ(rowCount(), 5);
        EXPECT_EQ(computed(3), firstDay);
        EXPECT_EQ(cell(4, 5), testsupport::utf8(ui::navPlaceholder()));
        EXPECT_EQ(computed(4), (testsupport::RowTexts{"", "", ""}));

        typeIntoCell(4, 5, "1.04");
        EXPECT_EQ(computed(4), secondDay);
        answerSave();
        key(Qt::Key_S);
        EXPECT_EQ(savedNumbers(1), firstDayNumbers);
        EXPECT_EQ(savedNumbers(2), (std::vector<double>{1.04, 10192.78, 271.48, 192.78}));
    }

    const CommandCase addCases[] = {
        {"CtrlI", [](EndEditTest &) { EndEditTest::key(Qt::Key_I); }},
        {"ToolbarAdd", [](EndEditTest &) { EndEditTest::click(EndEditTest::toolbarButton(mw::button::Add)); }},
        {"MenuAdd", [](EndEditTest &) { EndEditTest::choose(mw::menu::AddRecord); }},
        {"PopUpAdd", [](EndEditTest &) { EndEditTest::rightClickChoosing(2, 9, 0); }},
    };

    INSTANTIATE_TEST_SUITE_P(Commands, EndEditByAdd, ::testing::ValuesIn(addCases), caseName);

    class EndEditByClose : public EndEditTest, public ::testing::WithParamInterface<CommandCase>
    {
    };

    // The edit ends before the close prompt asks: the typed NAV is a change, and Yes saves the
    // computed row.
    TEST_P(EndEditByClose, AsksAndYesSavesTheComputedRow)
    {
        typeWithoutEnding(3, 5, "1.0123");
        testsupport::RowTexts whenAsked;
        bool editingWhenAsked = true;
        seam.whileShown = [&] {
            if (seam.messageBoxes().size() == 1 && seam.fileDialogs().empty())
            {
                whenAsked = computed(3);
                editingWhenAsked = grid()->isEditing();
            }
        };
        seam.answerMessageBox(runtime::msgbox::AnswerYes);
        answerSave();
        GetParam().run(*this);
        processEvents();

        ASSERT_EQ(seam.messageBoxes().size(), 1u);
        EXPECT_EQ(seam.messageBoxes()[0].style, runtime::msgbox::YesNoCancel);
        EXPECT_FALSE(editingWhenAsked);
        EXPECT_EQ(whenAsked, firstDay);
        EXPECT_FALSE(runtime::IsWindowLoaded(mw::Window));
        EXPECT_EQ(savedNumbers(1), firstDayNumbers);
    }

    const CommandCase closeCases[] = {
        {"CloseBox", [](EndEditTest &) { EndEditTest::mainWindow()->close(); }},
        {"CtrlX", [](EndEditTest &) { EndEditTest::key(Qt::Key_X); }},
        {"MenuExit", [](EndEditTest &) { EndEditTest::choose(mw::menu::Exit); }},
        {"ToolbarExit", [](EndEditTest &) { EndEditTest::click(EndEditTest::toolbarButton(mw::button::Exit)); }},
        {"LogOff", [](EndEditTest &) { EXPECT_FALSE(ui::refusesSessionEnd(true)); }},
    };

    INSTANTIATE_TEST_SUITE_P(Commands, EndEditByClose, ::testing::ValuesIn(closeCases), caseName);

    TEST_F(EndEditTest, EscStillRestoresAndTheCommandSavesTheOldText)
    {
        typeIntoCell(3, 5, "1.0123");
        testsupport::asUnchanged();
        typeWithoutEnding(3, 5, "7");
        key(Qt::Key_Escape, Qt::NoModifier);
        EXPECT_FALSE(grid()->isEditing());
        EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window)) << "Esc ends the edit, it does not close the window";
        EXPECT_EQ(cell(3, 5), "1.0123");
        EXPECT_EQ(computed(3), firstDay);

        answerSave();
        key(Qt::Key_S);
        EXPECT_EQ(savedNumbers(1), firstDayNumbers);
    }

    // Outside the NAV column an ended edit stores its text and only recolours, as Enter does.
    TEST_F(EndEditTest, AnOpenRemarkEditIsStoredAndSavedWithoutComputing)
    {
        typeIntoCell(3, 5, "1.0123");
        typeWithoutEnding(3, 9, "备注");
        answerSave();
        key(Qt::Key_S);
        EXPECT_EQ(cell(3, 9), "备注");
        EXPECT_EQ(computed(3), firstDay);
        EXPECT_EQ(cursor(), (runtime::CellPos{3, 9}));
        const auto image = fundfile::parseFile(savedPath());
        ASSERT_TRUE(image);
        ASSERT_EQ(image->records.size(), 2u);
        EXPECT_EQ(fundfile::text(image->records[1], 13), gbk("备注"));
    }

    // A command that the edit's end does not precede would find the editor still open.
    TEST_F(EndEditTest, TheCommandRunsOnlyAfterTheCellEditedEvent)
    {
        typeWithoutEnding(3, 5, "1.0123");
        bool editingWhenShown = true;
        testsupport::RowTexts shown;
        seam.whileShown = [&] {
            editingWhenShown = grid()->isEditing();
            shown = computed(3);
        };
        seam.cancelFileDialog();
        key(Qt::Key_S);
        ASSERT_EQ(seam.fileDialogs().size(), 1u);
        EXPECT_FALSE(editingWhenShown);
        EXPECT_EQ(shown, firstDay);
    }
}
