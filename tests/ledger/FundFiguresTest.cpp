/*
 * Feeds tables of entries to the purchase, day-row and NAV colour rules and compares the results
 * exactly, with amounts as texts. Later figures follow from the rounded text of earlier ones
 * rather than from the full double. That is why a division by zero still gives plain numbers
 * further on: its text 1.#INF is read back as 1.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ledger/DayRowFigures.h"
#include "ledger/NumberRules.h"
#include "ledger/PurchaseFigures.h"
#include "runtime/Gbk.h"

using namespace ledger;

namespace
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct PurchaseCase
    {
        const char *what;
        PurchaseEntry entry; // amount, subscription, redemption, NAV
        PurchaseFigures figures;
    };

    // The first row by hand: 10000 less 1.5 % is 9850, which at NAV 1 buys 9850 units; 9850 × 1
    // less 0.5 % is 9800.75, and taking off the 10000 paid leaves -199.25. With NAV 0 the units
    // read back as 1, so the balance is 1 × 0 = 0 and the loss is the full 10000.
    const PurchaseCase purchaseCases[] = {
        {"design values", {"10000", "1.5", "0.5", "1"}, {"9850", "9800.75", "-199.25", "-199.25"}},
        {"NAV with four decimals", {"10000", "1.5", "0.5", "1.2345"}, {"7978.94", "9800.75", "-199.25", "-199.25"}},
        {"balance from the rounded units", {"1000", "0", "0", "3"}, {"333.33", "999.99", "-0.01", "-0.01"}},
        {"empty amount", {"", "1.5", "0.5", "1"}, {"0", "0", "0", "0"}},
        {"NAV 0 divides by zero", {"10000", "1.5", "0.5", "0"}, {"1.#INF", "0", "-10000", "-10000"}},
        {"empty NAV", {"10000", "1.5", "0.5", ""}, {"1.#INF", "0", "-10000", "-10000"}},
        {"redemption fee of 100", {"10000", "1.5", "100", "1"}, {"9850", "0", "-10000", "-10000"}},
        {"a number followed by other characters", {"1万", "0", "0", "1"}, {"1", "1", "0", "0"}},
    };

    TEST(PurchaseFiguresTest, ExamplesGiveTheirTexts)
    {
        for (const PurchaseCase &c : purchaseCases)
        {
            PurchaseEntry gbk = c.entry;
            // Only the amount column has text beyond ASCII, so only it needs converting; ASCII
            // reads the same in GBK and UTF-8.
            gbk.amount = runtime::gbkFromUtf8(c.entry.amount);
            EXPECT_EQ(purchaseFigures(gbk), c.figures) << c.what;
        }
    }

    // Amount 0 with fee 0 and NAV 0 is 0/0: the units text reads back as -1.
    TEST(PurchaseFiguresTest, UndefinedUnitsReadBackByTheirLeadingNumber)
    {
        const PurchaseFigures f = purchaseFigures({"0", "0", "0", "2"});
        EXPECT_EQ(f.units, "0");
        // -1 × 0 is a negative zero, which has to come out as 0 without a sign.
        const PurchaseFigures undefined = purchaseFigures({"0", "0", "0", "0"});
        EXPECT_EQ(undefined.units, "-1.#IND");
        EXPECT_EQ(undefined.balance, "0");
        EXPECT_EQ(undefined.dayProfit, "0");
    }

    struct DayRowCase
    {
        const char *what;
        DayRowInput input; // units, redemption rate, NAV, balance and cumulative above
        DayRowFigures figures;
    };

    // First row: 9850 × 1.0123 less 0.5 % is 9921.30, a gain of 120.55 on 9800.75, which brings
    // -199.25 to -78.70. An infinite NAV counts as 1 in the differences: 1 - 9800.75 = -9799.75.
    const DayRowCase dayRowCases[] = {
        {"first day after the design purchase", {9850, 0.5, 1.0123, 9800.75, -199.25}, {"9921.3", "120.55", "-78.7"}},
        {"placeholder NAV reads as 0", {9850, 0.5, 0, 9800.75, -199.25}, {"0", "-9800.75", "-10000"}},
        // 1000 × 0.537 × 0.995 is 534.315 exactly: the product kept at extended precision rounds
        // up, where a product stored as a double first would round down to 534.31.
        {"extended-precision product", {1000, 0.5, 0.537, 995, -5}, {"534.32", "-460.68", "-465.68"}},
        {"row above without figures", {9850, 0.5, 1, 0, 0}, {"9800.75", "9800.75", "9800.75"}},
        {"NAV out of range", {9850, 0.5, inf, 9800.75, -199.25}, {"1.#INF", "-9799.75", "-9999"}},
        {"negative NAV out of range", {9850, 0.5, -inf, 9800.75, -199.25}, {"-1.#INF", "-9801.75", "-10001"}},
    };

    TEST(DayRowFiguresTest, ExamplesGiveTheirTexts)
    {
        for (const DayRowCase &c : dayRowCases)
            EXPECT_EQ(dayRowFigures(c.input), c.figures) << c.what;
    }

    TEST(NavColourTest, RedUnlessItFellByMoreThanTheThreshold)
    {
        struct Case
        {
            double above, nav;
            std::uint32_t colour;
        };
        // The value above comes first here but second in navColour(). A drop from 0 of 1e-7 stays
        // red and one of 1.1e-7 turns green, so the limit itself is still red.
        const Case cases[] = {
            {1.2345, 1.2345, NavRed},     {1.2345, 1.2346, NavRed}, {1.2345, 1.2344, NavGreen},
            {1.2345, 1.23449995, NavRed}, {1, 0.9999, NavGreen},    {1, 0.9999999, NavRed},
            {0, -1e-7, NavRed},           {0, -1.1e-7, NavGreen},
        };
        for (const Case &c : cases)
            EXPECT_EQ(navColour(c.nav, c.above), c.colour) << c.nav << " after " << c.above;
    }
}
