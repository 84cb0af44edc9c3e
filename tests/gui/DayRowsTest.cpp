/*
 * Drives the ledger window through its grid and toolbar and checks what a typed net asset value
 * (NAV) does to the rows. The fixture registers one purchase in row 2, under the caption row, and
 * the tests add day rows from row 3 down, type into column 5 and compare the balance, the day's
 * result and the cumulative result as texts. The figures chain: a row is computed from its own
 * NAV, the units and rate of row 2, and the texts of the row above. The order of edits therefore
 * matters, because an ended edit recomputes or recolours the last row and leaves earlier ones as
 * they were.
 */
#include <cmath>

#include <QDate>

#include "support/LedgerDriver.h"
#include "ui/GlobalState.h"

using namespace testsupport;

namespace
{
    // Red sits in the lowest byte of these values, so 0x0000FF is red and not blue as it would be
    // in Qt's RGB order.
    constexpr std::uint32_t Red = 0x0000FF;
    constexpr std::uint32_t Green = 0x008000;
    // A new day row shows this text in the NAV column. It holds no number, so calculations and the
    // colour rule read it as 0.
    const std::string placeholder = "在此填入当日净值";

    // The design purchase: units 9850, redemption 0.5 %, balance 9800.75, cumulative -199.25.
    class DayRowsTest : public LedgerTest
    {
    protected:
        void SetUp() override
        {
            LedgerTest::SetUp();
            registerPurchase();
            // A fatal failure in SetUp keeps the test body from running, so no test compares its
            // worked figures against a wrong purchase.
            ASSERT_EQ(cell(2, 4), "9850");
        }

        static std::uint32_t navColour(int row) { return gridCell(row, 5).textColour; }
    };

    TEST_F(DayRowsTest, AddingAppendsADayRowAndLeavesTheCursor)
    {
        // The cursor is parked on the purchase row first, so that a command moving it to a new row
        // would show in the cursor check below.
        clickCell(2, 3);
        click(toolbarButton(mw::button::Add));
        processEvents();
        pressKey(mainWindow(), Qt::Key_I, Qt::ControlModifier);
        processEvents();

        ASSERT_EQ(rowCount(), 5);
        const QDate d = QDate::currentDate();
        // Month and day carry no leading zero, as in 2024年1月2日.
        const std::string today = QString("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()).toStdString();
        for (int row : {3, 4})
        {
            EXPECT_EQ(grid()->model().rowHeight(row), 24);
            EXPECT_EQ(cell(row, 0), today);
            EXPECT_EQ(cell(row, 5), placeholder);
            for (int c : {1, 2, 3, 4, 6, 7, 8, 9})
                EXPECT_EQ(cell(row, c), "") << row << "," << c;
        }
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        EXPECT_EQ(grid()->model().cursor(), (runtime::CellPos{2, 3}));
        // Two rows were added and the value is still 1, so it acts as a flag and not as a count of
        // changes.
        EXPECT_EQ(ui::documentModified, 1);
    }

    TEST_F(DayRowsTest, FirstDayRowComputesAgainstThePurchaseRow)
    {
        addDay("1.0123");
        // 9850 × 1.0123 × 0.995; the day against 9800.75; the cumulative adds -199.25.
        EXPECT_EQ(computed(3), (RowTexts{"9921.3", "120.55", "-78.7"}));
        EXPECT_EQ(cell(3, 5), "1.0123");
        EXPECT_EQ(navColour(3), Red);
        EXPECT_EQ(ui::documentModified, 1);
        EXPECT_EQ(computed(2), (RowTexts{"9800.75", "-199.25", "-199.25"}));
    }

    TEST_F(DayRowsTest, FullWidthNavComputesLikeItsAsciiForm)
    {
        addDay("１．０１２３");
        EXPECT_EQ(computed(3), (RowTexts{"9921.3", "120.55", "-78.7"}));
        // The cell keeps the text as typed; the full-width digits are converted only for the
        // calculation.
        EXPECT_EQ(cell(3, 5), "１．０１２３");
    }

    TEST_F(DayRowsTest, OnlyTheSecondOfTwoAddedRowsFilledReadsTheFirstAsZero)
    {
        // Row 3 stays unfilled, so row 4 finds an empty balance and cumulative above it. Both read
        // as 0, which makes all three results equal to the balance, 9921.3.
        click(toolbarButton(mw::button::Add));
        addDay("1.0123");
        EXPECT_EQ(computed(4), (RowTexts{"9921.3", "9921.3", "9921.3"}));
        EXPECT_EQ(computed(3), (RowTexts{"", "", ""}));
        EXPECT_EQ(cell(3, 5), placeholder);
        EXPECT_EQ(navColour(4), Red);
    }

    TEST_F(DayRowsTest, PurchaseRowNavWithoutDayRowsIsComputedAgainstTheCaptions)
    {
        // With no day rows the purchase row is itself the last row, and the row above holds
        // captions that read as 0: 9850 × 1.2 × 0.995 = 11760.9, less 0.
        typeIntoCell(2, 5, "1.2");
        EXPECT_EQ(computed(2), (RowTexts{"11760.9", "11760.9", "11760.9"}));
        EXPECT_EQ(navColour(2), Red);

        typeIntoCell(2, 5, "-1");
        EXPECT_EQ(computed(2), (RowTexts{"-9800.75", "-9800.75", "-9800.75"}));
        EXPECT_EQ(navColour(2), Green);
        EXPECT_EQ(cell(1, 6), "余额");
    }

    TEST_F(DayRowsTest, EditingAnEarlierNavRecomputesOnlyTheLastRowFromItsOwnNav)
    {
        addDay("1.0123");
        addDay("1.04");
        EXPECT_EQ(computed(4), (RowTexts{"10192.78", "271.48", "192.78"}));

        // A changed rate takes effect at the next NAV edit, not before.
        typeIntoCell(2, 3, "1");
        EXPECT_EQ(computed(4), (RowTexts{"10192.78", "271.48", "192.78"}));

        // Row 3 keeps its balance of 9921.3 although its NAV is now 0.5. Row 4 takes the new rate:
        // 9850 × 1.04 × 0.99 = 10141.56, the day is 10141.56 - 9921.3 = 220.26, and the cumulative
        // is -78.7 + 220.26 = 141.56.
        typeIntoCell(3, 5, "0.5");
        EXPECT_EQ(cell(3, 5), "0.5");
        EXPECT_EQ(computed(3), (RowTexts{"9921.3", "120.55", "-78.7"}));
        EXPECT_EQ(navColour(3), Red) << "only the last row is recoloured";
        EXPECT_EQ(computed(4), (RowTexts{"10141.56", "220.26", "141.56"}));
        EXPECT_EQ(navColour(4), Red);
    }

    TEST_F(DayRowsTest, AnEditOutsideTheNavColumnOnlyRecoloursTheLastRow)
    {
        addDay("1.0123");
        click(toolbarButton(mw::button::Add));
        processEvents();
        // Adding rows has already marked the document changed; resetting that lets the check below
        // show that the remark edit marks it again.
        testsupport::asUnchanged();

        typeIntoCell(4, 9, "备注");
        EXPECT_EQ(cell(4, 9), "备注");
        EXPECT_EQ(computed(4), (RowTexts{"", "", ""}));
        EXPECT_EQ(navColour(4), Green) << "the placeholder reads as 0, a fall against 1.0123";
        EXPECT_EQ(ui::documentModified, 1);

        // Ending the edit with Tab in the date column of an earlier row computes nothing either.
        typeIntoCell(3, 0, "2024年1月2日", Qt::Key_Tab);
        EXPECT_EQ(computed(3), (RowTexts{"9921.3", "120.55", "-78.7"}));
        EXPECT_EQ(computed(4), (RowTexts{"", "", ""}));
    }

    TEST_F(DayRowsTest, EscOnANavEditRecomputesFromTheUnchangedTexts)
    {
        addDay("1.0123");
        typeIntoCell(2, 3, "1");
        testsupport::asUnchanged();

        // The rate was changed after row 3 was computed, so new figures in row 3 prove that Esc
        // ran the calculation although the typed 7 was dropped.
        clickCell(3, 5);
        QTest::keyClick(grid(), Qt::Key_F2);
        typeText(editor(), "7");
        QTest::keyClick(editor(), Qt::Key_Escape);
        processEvents();

        EXPECT_EQ(cell(3, 5), "1.0123");
        // 9850 × 1.0123 × 0.99 with the new rate.
        EXPECT_EQ(computed(3), (RowTexts{"9871.44", "70.69", "-128.56"}));
        EXPECT_EQ(ui::documentModified, 1);
        EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window)) << "Esc ends the edit, it does not close the window";
    }

    // 1000 × 0.537 × 0.995 is 534.315 exactly: the product kept at extended precision rounds up,
    // where a product stored as a double first would round down to 534.31.
    TEST_F(DayRowsTest, BalanceKeepsTheUnitsTimesNavProductAtExtendedPrecision)
    {
        // This second registration takes over row 2. With no subscription fee the units are 1000,
        // so the balance is 995 and the loss 5.
        registerPurchase({{pw::AmountBox, "1000"}, {pw::SubscriptionBox, "0"}});
        ASSERT_EQ(computed(2), (RowTexts{"995", "-5", "-5"}));
        addDay("0.537");
        EXPECT_EQ(computed(3), (RowTexts{"534.32", "-460.68", "-465.68"}));
    }

    TEST_F(DayRowsTest, NavTextsWithoutANumberOrOutOfRangeGiveTheirTexts)
    {
        struct Case
        {
            std::string nav;
            RowTexts row;
        };
        // An overflowing NAV is stored as the text 1.#INF, and the day's result is computed from
        // that text, which reads as 1: 1 - 9800.75 = -9799.75. The negative form reads as -1 and
        // gives -9801.75.
        const Case cases[] = {
            {"abc", {"0", "-9800.75", "-10000"}},
            {"1e999", {"1.#INF", "-9799.75", "-9999"}},
            {"-1e999", {"-1.#INF", "-9801.75", "-10001"}},
            {"", {"0", "-9800.75", "-10000"}},
        };
        for (const Case &c : cases)
        {
            addDay("1");
            const int last = rowCount() - 1;
            if (c.nav.empty())
            {
                // An empty text has no first character to open the editor with, so F2 opens it and
                // one Backspace removes the single character "1".
                clickCell(last, 5);
                QTest::keyClick(grid(), Qt::Key_F2);
                QTest::keyClick(editor(), Qt::Key_Backspace);
                QTest::keyClick(editor(), Qt::Key_Return);
                processEvents();
            }
            else
                typeIntoCell(last, 5, c.nav);
            // Each row is computed against a row of NAV 1, whose balance is 9800.75 and
            // cumulative -199.25 (the first against the purchase row, which is the same).
            EXPECT_EQ(computed(last), c.row) << "\"" << c.nav << "\"";
            // Restoring NAV 1 gives the row its balance of 9800.75 and cumulative of -199.25 back,
            // the base the next case needs.
            typeIntoCell(last, 5, "1");
        }
    }

    struct ColourCase
    {
        std::string above, nav;
        std::uint32_t colour;
    };

    class NavColours : public DayRowsTest, public ::testing::WithParamInterface<ColourCase>
    {
    };

    TEST_P(NavColours, FollowTheFallAgainstTheRowAbove)
    {
        const ColourCase &c = GetParam();
        // For the finite values above, 5 is no fall and leaves row 3 red, so a green result there
        // can only come from the last edit.
        addDay("5");
        typeIntoCell(2, 5, c.above);
        typeIntoCell(3, 5, c.nav);
        EXPECT_EQ(navColour(3), c.colour) << c.nav << " after " << c.above;
    }

    // Equal values count as no fall, and so does a tiny drop: 1.2345 to 1.23449995 stays red while
    // 1.2345 to 1.2344 turns green. The pairs around 1 probe the edge of that tolerance. Two
    // infinities are expected to be green.
    INSTANTIATE_TEST_SUITE_P(
        Rule, NavColours,
        ::testing::Values(ColourCase{"1.2345", "1.2345", Red}, ColourCase{"1.2345", "1.2346", Red},
                          ColourCase{"1.2345", "1.2344", Green}, ColourCase{"1.2345", "1.23449995", Red},
                          ColourCase{"1", "0.9999", Green}, ColourCase{"1", "0.9999999", Red},
                          ColourCase{"1.0000001", "1", Green}, ColourCase{"1e999", "1e999", Green},
                          ColourCase{"1", placeholder, Green}),
        [](const ::testing::TestParamInfo<ColourCase> &info) { return "case" + std::to_string(info.index); });

    // Thirty days typed one after the other: the day's results add up, so the cumulative profit
    // or loss is always the balance less the amount invested, to the cent.
    TEST_F(DayRowsTest, ThirtyDaysAccumulateToTheBalanceLessTheAmountInvested)
    {
        for (int day = 1; day <= 30; ++day)
        {
            const double nav = 1.0 + 0.08 * std::sin(day * 0.7) + 0.0037 * day;
            addDay(QString::number(nav, 'f', 4).toStdString());
        }
        // Rows 0 to 2 precede the thirty day rows, which makes 33.
        ASSERT_EQ(rowCount(), 33);
        for (int row = 3; row < 33; ++row)
        {
            const double balance = QString::fromStdString(cell(row, 6)).toDouble();
            const double day = QString::fromStdString(cell(row, 7)).toDouble();
            const double previous = QString::fromStdString(cell(row - 1, 6)).toDouble();
            EXPECT_NEAR(day, balance - previous, 0.005) << "row " << row;
        }
        const double balance = QString::fromStdString(cell(32, 6)).toDouble();
        const double cumulative = QString::fromStdString(cell(32, 8)).toDouble();
        // The day results telescope to the last balance less 9800.75; adding the starting -199.25
        // leaves the balance less 10000. Half a cent of tolerance absorbs binary rounding but not
        // an error of one cent.
        EXPECT_NEAR(cumulative, balance - 10000, 0.005);
        EXPECT_GT(balance, 0);
    }
}
