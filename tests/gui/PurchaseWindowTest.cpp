/*
 * Tests the window that registers a fund purchase: the texts it shows, the row that confirming
 * puts in the grid, the arrows on its rate boxes, and what is left when it closes unconfirmed.
 * withRegistrationWindow runs a callback while the window is open; the callback types, clicks and
 * copies texts into outer variables, which are usually checked after the window has gone. Boxes a
 * test does not type into keep their design texts, so the expected sums start from 10000 at 1.5%,
 * NAV 1 and 0.5%.
 */
#include <QDate>
#include <QToolButton>

#include "runtime/AdjusterArrows.h"
#include "runtime/EditBoxControl.h"
#include "support/LedgerDriver.h"
#include "ui/GlobalState.h"

using namespace testsupport;

namespace
{
    std::string todayText()
    {
        const QDate d = QDate::currentDate();
        // Month and day carry no leading zero: 5 March 2024 gives 2024年3月5日, the form the window
        // and the grid use.
        return QString("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()).toStdString();
    }

    struct DesignTexts
    {
        std::string date, name, code, type, amount, subscription, nav, redemption;
        bool operator==(const DesignTexts &) const = default;
    };

    // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
    // DesignTexts; without it a failed comparison would print raw bytes.
    void PrintTo(const DesignTexts &t, std::ostream *os)
    {
        *os << t.date << "|" << t.name << "|" << t.code << "|" << t.type << "|" << t.amount << "|" << t.subscription
            << "|" << t.nav << "|" << t.redemption;
    }

    const DesignTexts expectedDesign{"", "QDII", "123456", "偏股型", "10000", "1.5", "1", "0.5"};

    class PurchaseWindowTest : public LedgerTest
    {
    protected:
        static DesignTexts shownTexts()
        {
            // The order must follow the members of DesignTexts, with NAV before redemption. All
            // are strings, so a swapped pair would still compile.
            return {boxText(pw::DateBox),   boxText(pw::NameBox),      boxText(pw::CodeBox),
                    boxText(pw::TypeCombo), boxText(pw::AmountBox),    boxText(pw::SubscriptionBox),
                    boxText(pw::NavBox),    boxText(pw::RedemptionBox)};
        }

        // Menu item and toolbar button of each record command: enabled as expected.
        static void expectRecordCommands(bool enabled)
        {
            // New and Open are left out, since they stay enabled with no fund registered.
            const std::pair<runtime::UnitId, int> commands[] = {
                {mw::menu::Save, mw::button::Save},           {mw::menu::SaveAs, mw::button::SaveAs},
                {mw::menu::AddRecord, mw::button::Add},       {mw::menu::DeleteRecord, mw::button::Delete},
                {mw::menu::Copy, mw::button::Copy},           {mw::menu::Paste, mw::button::Paste},
                {mw::menu::SelectAll, mw::button::SelectAll},
            };
            for (const auto &[item, entry] : commands)
            {
                EXPECT_EQ(menuAction(item)->isEnabled(), enabled) << "menu item 0x" << std::hex << item;
                EXPECT_EQ(toolbarButton(entry)->isEnabled(), enabled) << "toolbar entry " << entry;
            }
        }

        static void pressArrow(runtime::UnitRef box, int step)
        {
            auto *edit = qobject_cast<runtime::EditBoxControl *>(widget(box));
            // An ASSERT leaves only this helper, not the test that called it. It keeps the click
            // below from using a null box or a box without arrows. Only the sign of step counts:
            // one call is one click.
            ASSERT_TRUE(edit && edit->adjuster());
            click(step > 0 ? edit->adjuster()->upButton() : edit->adjuster()->downButton());
        }
    };

    TEST_F(PurchaseWindowTest, DesignValuesRegisterThePurchaseRow)
    {
        DesignTexts shown;
        withRegistrationWindow([&shown](QWidget *) {
            shown = shownTexts();
            click(widget(pw::ConfirmButton));
        });

        DesignTexts design = expectedDesign;
        design.date = todayText();
        EXPECT_EQ(shown, design);

        EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
        ASSERT_EQ(rowCount(), 3);
        // 10000 less 1.5% is 9850, which buys 9850 units at NAV 1. Their value less 0.5% is
        // 9800.75, a loss of 199.25.
        const std::vector<std::string> row{todayText(), "10000",   "1.5",     "0.5",     "9850",
                                           "1",         "9800.75", "-199.25", "-199.25", ""};
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(cell(2, c), row[static_cast<std::size_t>(c)]) << "column " << c;
        EXPECT_EQ(grid()->model().rowHeight(0), 42);
        EXPECT_EQ(grid()->model().rowHeight(1), 60);
        EXPECT_EQ(grid()->model().rowHeight(2), 24);
        EXPECT_EQ(grid()->model().columnWidth(0), 145);
        expectRecordCommands(true);

        // A registration alone is no change to save, and the next save asks for a file name.
        EXPECT_EQ(ui::documentModified, 0);
        EXPECT_EQ(ui::saveMode, 1);
        EXPECT_TRUE(seam.messageBoxes().empty());
    }

    struct PurchaseCase
    {
        // Used for printing only. Texts such as "nav 1.2345" hold characters that GoogleTest does
        // not allow in a test name, so the names are made from the index.
        const char *what;
        BoxTexts typed;
        std::string title, amount, units, balance, profit;
    };

    void PrintTo(const PurchaseCase &c, std::ostream *os)
    {
        *os << c.what;
    }

    class PurchaseExamples : public PurchaseWindowTest, public ::testing::WithParamInterface<PurchaseCase>
    {
    };

    TEST_P(PurchaseExamples, GiveTheirTexts)
    {
        const PurchaseCase &c = GetParam();
        registerPurchase(c.typed);
        EXPECT_EQ(cell(0, 1), c.title);
        EXPECT_EQ(cell(2, 1), c.amount);
        EXPECT_EQ(cell(2, 4), c.units);
        EXPECT_EQ(cell(2, 6), c.balance);
        EXPECT_EQ(cell(2, 7), c.profit);
        // A purchase row has no earlier balance, so both profit columns are measured against the
        // amount paid.
        EXPECT_EQ(cell(2, 8), c.profit);
        EXPECT_EQ(cell(2, 9), "");
    }

    const std::string designTitle = "QDII(123456)偏股型";

    // Numbers are read from the front of the text: "1万" counts as 1 and "abc" or "" as 0, while
    // the amount cell keeps the text as typed. For NAV 1.2345, 9850 / 1.2345 gives 7978.94 units,
    // and 7978.94 × 1.2345 × 0.995 gives 9800.75. Rates have no upper limit: 150% leaves -5000
    // units, a balance of -4975 and a profit of -14975. A NAV of 0 makes the units 1.#INF, but the
    // balance is 0 and the whole 10000 is lost.
    INSTANTIATE_TEST_SUITE_P(
        Typed, PurchaseExamples,
        ::testing::Values(
            PurchaseCase{"nav 1.2345", {{pw::NavBox, "1.2345"}}, designTitle, "10000", "7978.94", "9800.75", "-199.25"},
            // The balance starts from the rounded units: 333.33 × 3, not 1000.
            PurchaseCase{
                "rounded units",
                {{pw::AmountBox, "1000"}, {pw::SubscriptionBox, "0"}, {pw::RedemptionBox, "0"}, {pw::NavBox, "3"}},
                designTitle,
                "1000",
                "333.33",
                "999.99",
                "-0.01"},
            PurchaseCase{"empty amount", {{pw::AmountBox, ""}}, designTitle, "", "0", "0", "0"},
            PurchaseCase{"nav 0", {{pw::NavBox, "0"}}, designTitle, "10000", "1.#INF", "0", "-10000"},
            PurchaseCase{"empty nav", {{pw::NavBox, ""}}, designTitle, "10000", "1.#INF", "0", "-10000"},
            PurchaseCase{"redemption 100", {{pw::RedemptionBox, "100"}}, designTitle, "10000", "9850", "0", "-10000"},
            PurchaseCase{
                "subscription 150", {{pw::SubscriptionBox, "150"}}, designTitle, "10000", "-5000", "-4975", "-14975"},
            PurchaseCase{"1万", {{pw::AmountBox, "1万"}}, designTitle, "1万", "0.99", "0.99", "-0.01"},
            PurchaseCase{"letters", {{pw::AmountBox, "abc"}}, designTitle, "abc", "0", "0", "0"},
            PurchaseCase{"full-width amount",
                         {{pw::AmountBox, "１００００"}},
                         designTitle,
                         "１００００",
                         "9850",
                         "9800.75",
                         "-199.25"},
            // Units of 9.85e307 overflow when they are scaled to cents for rounding.
            PurchaseCase{"huge amount", {{pw::AmountBox, "1e308"}}, designTitle, "1e308", "1.#INF", "1", "-1.#INF"},
            // 1000 × 0.537 × 0.995 is 534.315 exactly; the purchase row multiplies in double.
            PurchaseCase{"double balance",
                         {{pw::AmountBox, "537"}, {pw::SubscriptionBox, "0"}, {pw::NavBox, "0.537"}},
                         designTitle,
                         "537",
                         "1000",
                         "534.31",
                         "-2.69"},
            PurchaseCase{"typed type",
                         {{pw::NameBox, "甲基金"}, {pw::CodeBox, "000001"}, {pw::TypeCombo, "自选型"}},
                         "甲基金(000001)自选型",
                         "10000",
                         "9850",
                         "9800.75",
                         "-199.25"},
            PurchaseCase{"empty type", {{pw::TypeCombo, ""}}, "QDII(123456)", "10000", "9850", "9800.75", "-199.25"}),
        [](const ::testing::TestParamInfo<PurchaseCase> &info) { return "case" + std::to_string(info.index); });

    TEST_F(PurchaseWindowTest, ArrowsStepTheShownRateByATenth)
    {
        struct Step
        {
            runtime::UnitRef box;
            std::string before;
            int step;
            std::string after;
        };
        // Arrows work from the number at the front of the text: "1,5" counts as 1 and goes to 1.1,
        // "" and "abc" count as 0. There is no stop at 0 or 100. The step from 0.3 to 0.2 matters
        // because 0.3 - 0.1 in double is slightly below 0.2 and must not show as such.
        const Step steps[] = {
            {pw::SubscriptionBox, "1.5", 1, "1.6"},   {pw::RedemptionBox, "0.5", -1, "0.4"},
            {pw::SubscriptionBox, "0.3", -1, "0.2"},  {pw::RedemptionBox, "0.1", -1, "0"},
            {pw::SubscriptionBox, "0", -1, "-0.1"},   {pw::RedemptionBox, "", 1, "0.1"},
            {pw::SubscriptionBox, "abc", 1, "0.1"},   {pw::RedemptionBox, "1,5", 1, "1.1"},
            {pw::SubscriptionBox, "100", 1, "100.1"},
        };
        std::vector<std::string> seen;
        std::string untouchedOther;
        withRegistrationWindow([&](QWidget *window) {
            for (const Step &s : steps)
            {
                typeIntoBox(s.box, s.before);
                pressArrow(s.box, s.step);
                seen.push_back(boxText(s.box));
            }
            // Ten presses from the shown text each time: no error of 0.1 builds up.
            typeIntoBox(pw::SubscriptionBox, "0");
            // Adding 0.1 ten times in double ends at 0.9999999999999999, so the "1" expected below
            // needs each press to start from the rounded text in the box.
            for (int i = 0; i < 10; ++i)
                pressArrow(pw::SubscriptionBox, 1);
            seen.push_back(boxText(pw::SubscriptionBox));
            untouchedOther = boxText(pw::RedemptionBox);
            window->close();
        });
        for (std::size_t i = 0; i < std::size(steps); ++i)
            EXPECT_EQ(seen.at(i), steps[i].after) << "\"" << steps[i].before << "\" " << steps[i].step;
        EXPECT_EQ(seen.back(), "1");
        EXPECT_EQ(untouchedOther, "1.1");
    }

    TEST_F(PurchaseWindowTest, NewAgainShowsTheDesignTextsNotTheTypedOnes)
    {
        withRegistrationWindow([](QWidget *window) {
            // All eight boxes are overwritten, so any text that outlived the closed window would
            // differ from the design.
            for (runtime::UnitRef box : {pw::DateBox, pw::NameBox, pw::CodeBox, pw::TypeCombo, pw::AmountBox,
                                         pw::SubscriptionBox, pw::NavBox, pw::RedemptionBox})
                typeIntoBox(box, "typed");
            pressKey(window, Qt::Key_Escape);
        });
        DesignTexts second;
        withRegistrationWindow([&second](QWidget *window) {
            second = shownTexts();
            window->close();
        });
        DesignTexts design = expectedDesign;
        design.date = todayText();
        EXPECT_EQ(second, design);
        EXPECT_EQ(rowCount(), 2);
    }

    class ClosedWithoutConfirming : public PurchaseWindowTest, public ::testing::WithParamInterface<bool>
    {
    };

    TEST_P(ClosedWithoutConfirming, LeavesHeaderRowsTheOldTitleAndNoRecordCommands)
    {
        // The name differs from the design text, so the title checked at the end can only come
        // from this purchase and not from the window opened later.
        registerPurchase({{pw::NameBox, "甲基金"}});
        click(toolbarButton(mw::button::Add));
        processEvents();
        ASSERT_EQ(rowCount(), 4);
        testsupport::asAfterSaveOrOpen();
        const bool withEscape = GetParam();

        withRegistrationWindow([withEscape](QWidget *window) {
            // New has already dropped the rows, before the window could be typed into.
            EXPECT_EQ(rowCount(), 2);
            if (withEscape)
                pressKey(window, Qt::Key_Escape);
            else
                window->close();
        });

        EXPECT_EQ(rowCount(), 2);
        EXPECT_EQ(cell(0, 1), "甲基金(123456)偏股型");
        EXPECT_EQ(grid()->model().rowHeight(0), 42);
        EXPECT_EQ(grid()->model().rowHeight(1), 60);
        expectRecordCommands(false);
        EXPECT_EQ(ui::saveMode, 1);
        // A confirmed registration leaves documentModified at 0; a New that is closed unconfirmed
        // leaves it at 1, with saveMode 1 in both cases.
        EXPECT_EQ(ui::documentModified, 1);
        EXPECT_TRUE(seam.messageBoxes().empty()) << "New asks nothing, even with unsaved rows";
        EXPECT_TRUE(toolbarButton(mw::button::New)->isEnabled());
        EXPECT_TRUE(menuAction(mw::menu::Open)->isEnabled());
    }

    // The parameter is withEscape: true presses Escape, false closes the window, and both ways
    // must end in the same state.
    INSTANTIATE_TEST_SUITE_P(EscOrCloseBox, ClosedWithoutConfirming, ::testing::Values(true, false),
                             [](const ::testing::TestParamInfo<bool> &info) {
                                 return info.param ? "Esc" : "CloseBox";
                             });
}
