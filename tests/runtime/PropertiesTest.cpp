/*
 * Checks how unit properties are read and written on the probe window, which the fixture loads
 * before each test body. Values go in through WriteUnitProperty and come back through
 * ReadIntProperty or ReadTextProperty; several tests also look at the Qt widget behind the unit,
 * so that the stored value and what the user sees are both pinned down. A false return marks a
 * refused write, whereas a value out of range may be cut and still accepted.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

#include "support/ProbeForms.h"

using namespace testsupport;
using runtime::ReadIntProperty;
using runtime::ReadTextProperty;
using runtime::WriteUnitProperty;
namespace prop = runtime::prop;

namespace
{
    class PropertiesTest : public ProbeTest
    {
    protected:
        // The base set-up has to run before load, and the widgets that the tests look up exist
        // only after it.
        void SetUp() override
        {
            ProbeTest::SetUp();
            load(probe::Window);
        }
    };

    TEST_F(PropertiesTest, ControlWidthAndHeightAreCutTo0Through32627AndKeepTheCorner)
    {
        // Fractions are cut towards zero, so 2.9 gives 2 and -0.5 gives 0. 1e12 doesn't fit in an
        // int and must still end at the upper bound of 32627.
        const std::pair<runtime::Value, int> cases[] = {{-5, 0},        {0, 0},         {1, 1},
                                                        {32627, 32627}, {32628, 32627}, {32767, 32627},
                                                        {2.9, 2},       {-0.5, 0},      {1e12, 32627}};
        for (const auto &[written, kept] : cases)
        {
            for (int property : {prop::Width, prop::Height})
            {
                // A value that has to be cut still counts as a successful write.
                EXPECT_TRUE(WriteUnitProperty(probe::Line, property, written));
                EXPECT_EQ(ReadIntProperty(probe::Line, property), kept);
            }
            // Resizing must leave the position alone, so the corner is checked again after each
            // pair of writes.
            EXPECT_EQ(ReadIntProperty(probe::Line, prop::Left), 0);
            EXPECT_EQ(ReadIntProperty(probe::Line, prop::Top), 130);
        }
    }

    TEST_F(PropertiesTest, TheProgressPositionIsStoredCutTo0Through32767AndShownCutToTheRange)
    {
        auto *bar = static_cast<QProgressBar *>(runtime::unitWidget(probe::Bar));
        // Each row holds the value written, the value stored and the value shown. 101 is stored as
        // it is while the bar shows 100, so a read can't simply return what the widget holds;
        // 40000 is first cut to 32767.
        const std::tuple<int, int, int> cases[] = {{-1, 0, 0},         {0, 0, 0},       {55, 55, 55},
                                                   {100, 100, 100},    {101, 101, 100}, {32767, 32767, 100},
                                                   {40000, 32767, 100}};
        for (const auto &[written, stored, shown] : cases)
        {
            WriteUnitProperty(probe::Bar, prop::ProgressPosition, written);
            EXPECT_EQ(ReadIntProperty(probe::Bar, prop::ProgressPosition), stored);
            EXPECT_EQ(bar->value(), shown);
        }
    }

    TEST_F(PropertiesTest, VisibleLeftAndTopMoveAndShowAControl)
    {
        // The bar starts hidden and is moved in that state; the position must hold once it is
        // shown, with its size of 200 by 8 unchanged.
        EXPECT_EQ(ReadIntProperty(probe::Bar, prop::Visible), 0);
        WriteUnitProperty(probe::Bar, prop::Left, 33);
        WriteUnitProperty(probe::Bar, prop::Top, 44);
        WriteUnitProperty(probe::Bar, prop::Visible, 1);
        EXPECT_EQ(runtime::unitWidget(probe::Bar)->geometry(), QRect(33, 44, 200, 8));
        EXPECT_TRUE(runtime::unitWidget(probe::Bar)->isVisible());
        EXPECT_EQ(ReadIntProperty(probe::Bar, prop::Visible), 1);
    }

    TEST_F(PropertiesTest, ComboSelectionAboveTheLastTakesTheLastAndBelowMinusOneNone)
    {
        auto *combo = static_cast<QComboBox *>(runtime::unitWidget(probe::Combo));
        // Indexes count from 0 over three entries, so 3 and 99 both select entry 2. Anything below
        // -1 acts as -1, which selects nothing and leaves the text empty.
        const std::tuple<int, int, const char *> cases[] = {{0, 0, "one"},    {2, 2, "three"}, {3, 2, "three"},
                                                            {99, 2, "three"}, {1, 1, "two"},   {-1, -1, ""},
                                                            {-7, -1, ""}};
        for (const auto &[written, selected, text] : cases)
        {
            WriteUnitProperty(probe::Combo, prop::ComboSelection, written);
            EXPECT_EQ(ReadIntProperty(probe::Combo, prop::ComboSelection), selected);
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(text));
            EXPECT_EQ(ReadTextProperty(probe::Combo, prop::Text), text);
        }
        // The loop ends with nothing selected, and the box must still take a text that is not one
        // of its entries.
        WriteUnitProperty(probe::Combo, prop::Text, std::string("typed"));
        EXPECT_EQ(ReadTextProperty(probe::Combo, prop::Text), "typed");
    }

    TEST_F(PropertiesTest, EditBoxTextReadsAndWrites)
    {
        EXPECT_EQ(ReadTextProperty(probe::Edit, prop::Text), "1.5");
        WriteUnitProperty(probe::Edit, prop::Text, std::string("abc"));
        EXPECT_EQ(static_cast<QLineEdit *>(runtime::unitWidget(probe::Edit))->text(), QStringLiteral("abc"));
        // An empty Value clears the text.
        WriteUnitProperty(probe::Edit, prop::Text, runtime::Value{});
        EXPECT_EQ(ReadTextProperty(probe::Edit, prop::Text), "");
    }

    TEST_F(PropertiesTest, AMenuItemsDisabledPropertyGreysItAndWritingTheSameValueChangesNothing)
    {
        QAction *item = runtime::menuAction(probe::Window, probe::Item);
        EXPECT_EQ(ReadIntProperty({probe::Window, probe::Item}, prop::MenuDisabled), 0);
        EXPECT_EQ(ReadIntProperty({probe::Window, probe::Greyed}, prop::MenuDisabled), 1);
        // The sequence makes a change and then repeats it, in both directions, so the second write
        // of each pair must leave the state as it is. The property is the inverse of isEnabled: 1
        // greys the item.
        for (int value : {1, 1, 0, 0})
        {
            WriteUnitProperty({probe::Window, probe::Item}, prop::MenuDisabled, value);
            EXPECT_EQ(item->isEnabled(), value == 0);
        }
        // The check mark of another item has to survive these writes.
        EXPECT_TRUE(runtime::menuAction(probe::Window, probe::Checked)->isChecked());
    }

    TEST_F(PropertiesTest, TheDialogsFileNameAndInitialFolderAreKeptByTheDialog)
    {
        // The save dialog starts with a file name and the open dialog with none, which shows that
        // each has its own.
        EXPECT_EQ(ReadTextProperty(probe::SaveDialog, prop::DialogFileName), "x.dat");
        EXPECT_EQ(ReadTextProperty(probe::OpenDialog, prop::DialogFileName), "");
        WriteUnitProperty(probe::OpenDialog, prop::DialogInitialFolder, std::string("/data"));
        WriteUnitProperty(probe::OpenDialog, prop::DialogFileName, std::string("f.dat"));
        EXPECT_EQ(ReadTextProperty(probe::OpenDialog, prop::DialogInitialFolder), "/data");
        EXPECT_EQ(ReadTextProperty(probe::OpenDialog, prop::DialogFileName), "f.dat");
        // A dialog has no width, so the write is refused with false.
        EXPECT_FALSE(WriteUnitProperty(probe::OpenDialog, prop::Width, 5));
    }

    TEST_F(PropertiesTest, TheWindowsOwnUnitGivesItsOuterSizeAndMovesIt)
    {
        EXPECT_EQ(ReadIntProperty(probe::Self, prop::Width), 400);
        EXPECT_EQ(ReadIntProperty(probe::Self, prop::Height), 300);
        EXPECT_EQ(ReadIntProperty(probe::Self, prop::Left), 40);
        WriteUnitProperty(probe::Self, prop::Left, 70);
        // Writing the left edge changes only x: the window goes from (40, 30) to (70, 30),
        // measured with its frame.
        EXPECT_EQ(runtime::windowWidget(probe::Window)->frameGeometry().topLeft(), QPoint(70, 30));
    }

    TEST_F(PropertiesTest, TheGridsRowCountGoesThroughTheGrid)
    {
        EXPECT_EQ(ReadIntProperty(probe::Grid, prop::GridRowCount), 4);
        EXPECT_TRUE(WriteUnitProperty(probe::Grid, prop::GridRowCount, 7));
        EXPECT_EQ(ReadIntProperty(probe::Grid, prop::GridRowCount), 7);
        // A row count of 0 is refused as a whole and not cut to a bound; the grid keeps its 7
        // rows.
        EXPECT_FALSE(WriteUnitProperty(probe::Grid, prop::GridRowCount, 0));
        EXPECT_EQ(ReadIntProperty(probe::Grid, prop::GridRowCount), 7);
    }

    TEST_F(PropertiesTest, UnknownWindowsAndUnitsReadNothingAndRefuseWrites)
    {
        // This fixture loads only probe::Window, so the first address names a window that isn't
        // loaded, and the second an unknown unit in a loaded one. Both read as monostate, which a
        // caller can tell apart from a genuine 0.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(runtime::ReadUnitProperty({probe::Plain, 1}, prop::Width)));
        EXPECT_TRUE(
            std::holds_alternative<std::monostate>(runtime::ReadUnitProperty({probe::Window, 0x1234}, prop::Width)));
        EXPECT_FALSE(WriteUnitProperty({probe::Window, 0x1234}, prop::Width, 3));
        EXPECT_FALSE(WriteUnitProperty({probe::Plain, 1}, prop::Width, 3));
    }
}
