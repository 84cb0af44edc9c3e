/*
 * Pins down how numbers are read from GBK text, rounded and written back as text. Tables state the
 * results for chosen edge cases, and sweeps over a repeatable number sequence cover a wide range
 * of values. The writing sweeps take the C library's printf as their reference and allow a
 * difference only at exact ties; the rounding sweep needs no reference, as it sends each amount
 * through amountText() and ToNumber() and expects the rounded value again.
 */
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"

using namespace ledger;

namespace
{
    // The tables run in the C library's locale that the environment names, as the program's
    // start-up takes it (Qt sets it from the environment): our number texts must not follow it.
    class EnvironmentLocale : public testing::Environment
    {
    public:
        void SetUp() override
        {
            // A null result means the locale is not available. Going on would run the tables in
            // the plain C locale and prove nothing about the environment's.
            if (!std::setlocale(LC_ALL, ""))
            {
                const char *name = std::getenv("LC_ALL");
                GTEST_SKIP() << "the locale " << (name ? name : "of the environment") << " is not installed";
            }
        }
    };
    testing::Environment *const environmentLocale = testing::AddGlobalTestEnvironment(new EnvironmentLocale);

    constexpr double inf = std::numeric_limits<double>::infinity();

    std::string utf8(const std::string &gbk)
    {
        return runtime::utf8FromGbk(gbk);
    }

    // Same bits, so that -0 and 0, and NaNs, are told apart.
    void expectSameDouble(double actual, double expected, const std::string &what)
    {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
            << what << ": " << actual << " instead of " << expected;
    }

    // A fixed sequence of 64-bit values, so that every run sweeps the same numbers.
    class Sweep
    {
    public:
        // The product wraps modulo 2^64, as unsigned arithmetic is defined to. The low bits of
        // such a sequence repeat after short periods, and callers use them (bits % 13, bits &
        // 0x100), so the shift mixes high bits into them.
        std::uint64_t next()
        {
            m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
            return m_state ^ (m_state >> 29);
        }

    private:
        std::uint64_t m_state = 20150716;
    };

    double invalidOperationNan()
    {
        // volatile keeps the division for run time, so the processor makes the NaN. On x86 its
        // sign bit is set, unlike that of quiet_NaN(), and ToText() writes the two differently:
        // -1.#IND and 1.#QNAN.
        volatile double zero = 0.0;
        return zero / zero;
    }

    // True when the exact decimal expansion of x ends in 5 right after the thirteenth significant digit.
    bool isTieAtThirteenDigits(double x)
    {
        char exact[1024];
        // 768 significant digits are enough to write any double out in full, so nothing is rounded
        // before the check.
        std::snprintf(exact, sizeof exact, "%.767e", std::fabs(x));
        // Starts after the first digit and the decimal sign, so digits[12] is the fourteenth
        // significant digit. For 1234567890122.5 that is the 5, with only zeros after it: a tie.
        const std::string digits(exact + 2, std::strchr(exact, 'e'));
        return digits[12] == '5' && digits.find_first_not_of('0', 13) == std::string::npos;
    }

    // "%.13g" of the C library, its exponent written with three digits.
    std::string printfText(double x)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.13g", x);
        std::string text = buffer;
        const auto e = text.find('e');
        // A length of 4 from the e onwards means a two-digit exponent: 1e+13 becomes 1e+013, while
        // 1e+100 is left as it is.
        if (e != std::string::npos && text.size() - e == 4)
            text.insert(e + 2, "0");
        return text;
    }
}

// The longest leading number counts and the rest is ignored: 1,234.5 stops at the comma and gives
// 1, and 1e+ drops its unfinished exponent. Text without a leading number gives 0 and is no error.
// 0x1A, inf and nan are among the rows where std::strtod would answer differently.
TEST(ToNumber, ReadsTheLeadingNumberAfterFullWidthMapping)
{
    struct Case
    {
        // In GBK bytes. A full-width digit or sign is A3 followed by the ASCII code plus 0x80, so
        // A3 B1 is 1 and A3 AE is the point.
        std::string text;
        double number;
    };
    // Adjacent literals end a hex escape; the formatter would split them.
    // clang-format off
    const Case cases[] = {
        {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},     // １２．５
        {"\xA3\xAD\xA3\xB3", -3},                       // －３
        {"\xA3\xAB\xA3\xAE\xA3\xB5", 0.5},              // ＋．５
        {"\xA3\xB1\xA3\xC5\xA3\xB2", 100},              // １Ｅ２
        {"\xA1\xA1" "8", 8},                            // ideographic space, then 8
        {"\xA1\xA1\xA1\xA1 \t-8", -8},
        {"1\xA3\xB2" "3", 123},                         // mixed widths
        {GBK("3元"), 3},
        {GBK("在此填入当日净值"), 0},
        {GBK("余额"), 0},
        {"", 0},
        {"1,234.5", 1},
        {"2.5e2", 250},
        {"2.5E2", 250},
        {"2.5d2", 250},
        {"2.5D2", 250},
        {"2.5e+2", 250},
        {"25e-1", 2.5},
        {".5", 0.5},
        {"+.5", 0.5},
        {"5.", 5},
        {"1e+", 1},
        {"1e-", 1},
        {"1e", 1},
        {"1ex", 1},
        {"1.e3", 1000},
        {".e3", 0},
        {".", 0},
        {"+", 0},
        {"-", 0},
        {"+-1", 0},
        {"1 000", 1},
        {"1.2.3", 1.2},
        {"0x1A", 0},
        {"1.#INF", 1},
        {"-1.#IND", -1},
        {"inf", 0},
        {"nan", 0},
        {" \t\n\v\f\r42", 42},
        {"  12.50  ", 12.5},
        {"007", 7},
        {"0.1", 0.1},
        {"10234.57", 10234.57},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1e999999", inf},
        {"-1e999999", -inf},
        {"1.8e308", inf},
        {"1e99999999999999999999999999", inf},
        {"0e999999", 0},
        {"12\xA3", 12},                                 // lone lead byte at the end
        {"\xA3", 0},
        {"\xA3\xB1\xA3", 1},
    };
    // clang-format on
    for (const Case &c : cases)
        expectSameDouble(ToNumber(c.text), c.number, utf8(c.text));
}

TEST(ToNumber, UnderflowAndNegativeZeroKeepTheirSign)
{
    expectSameDouble(ToNumber("-0"), -0.0, "-0");
    expectSameDouble(ToNumber("1e-999999"), 0.0, "1e-999999");
    expectSameDouble(ToNumber("-1e-400"), -0.0, "-1e-400");
    // The smallest double is about 4.94e-324. 2e-324 is under half of it and goes to 0, 3e-324 is
    // over half and goes up.
    expectSameDouble(ToNumber("2e-324"), 0.0, "2e-324");
    expectSameDouble(ToNumber("3e-324"), 4.9406564584124654e-324, "3e-324");
}

TEST(ToNumber, LongTextsReadWithoutHarm)
{
    const std::string ones(10000, '1');
    EXPECT_EQ(ToNumber(ones), inf);
    // The digits alone stand for 1e-9991, far below the smallest double, and become 1 only with
    // the exponent. Both have to be combined before the result is brought into range.
    EXPECT_EQ(ToNumber("0." + std::string(9990, '0') + "1e9991"), 1.0);
    EXPECT_EQ(ToNumber("1." + std::string(9998, '0')), 1.0);
    EXPECT_EQ(ToNumber("0.1" + std::string(9997, '9')), 0.2);
    std::string chinese;
    for (int i = 0; i < 5000; ++i)
        chinese += "\xBE\xBB";
    EXPECT_EQ(ToNumber(chinese), 0.0);
    EXPECT_EQ(ToNumber(std::string(9999, ' ') + "7"), 7.0);
    EXPECT_EQ(ToNumber(std::string(9999, '\xA3')), 0.0);
}

TEST(ToNumber, ValuesThatAreNotTexts)
{
    EXPECT_EQ(ToNumber(runtime::Value{}), 0.0);
    EXPECT_EQ(ToNumber(runtime::Value{false}), 0.0);
    EXPECT_EQ(ToNumber(runtime::Value{true}), 1.0);
    EXPECT_EQ(ToNumber(runtime::Value{-7}), -7.0);
    EXPECT_EQ(ToNumber(runtime::Value{2.5}), 2.5);
    EXPECT_EQ(ToNumber(runtime::Value{std::string("3") + GBK("元")}), 3.0);
    EXPECT_EQ(ToNumber(runtime::Value{std::string()}), 0.0);
}

TEST(ToText, WritesDoublesAsGeneralWithThirteenDigits)
{
    struct Case
    {
        double value;
        std::string text;
    };
    // Like %.13g, it turns to exponent form from 1e13 upwards and below 0.0001, but with three
    // exponent digits. The rounding comes before that choice: 9999999999999.5 becomes 1e13 first
    // and so reads 1e+013. Negative zero loses its sign.
    const Case cases[] = {
        {100.0, "100"},
        {0.1 + 0.2, "0.3"},
        {10234.57, "10234.57"},
        {100.10, "100.1"},
        {25.00, "25"},
        {-0.0, "0"},
        {0.0, "0"},
        {12.0, "12"},
        {-2.68, "-2.68"},
        {1234567890123.0, "1234567890123"},
        {1234567890123.4, "1234567890123"},
        {9999999999999.0, "9999999999999"},
        {1e13, "1e+013"},
        {1.5e13, "1.5e+013"},
        {-1.5e13, "-1.5e+013"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {0.000123456789012345, "0.0001234567890123"},
        {5e-5, "5e-005"},
        {-1.5e-7, "-1.5e-007"},
        {123456789012.34, "123456789012.3"},
        {1e100, "1e+100"},
        {1e-300, "1e-300"},
        {1.7976931348623157e308, "1.797693134862e+308"},
        {4.9406564584124654e-324, "4.940656458412e-324"},
        {2.0 / 3.0, "0.6666666666667"},
        {1.0 / 3.0, "0.3333333333333"},
        // Exact ties at the thirteenth digit round away from zero.
        {1234567890122.5, "1234567890123"},
        {-1234567890122.5, "-1234567890123"},
        {1234567890121.5, "1234567890122"},
        {9999999999999.5, "1e+013"},
        {99999999999995.0, "1e+014"},
        {99999999999985.0, "9.999999999999e+013"},
        // Just below a tie stays below.
        {std::nextafter(1234567890122.5, 0.0), "1234567890122"},
        {inf, "1.#INF"},
        {-inf, "-1.#INF"},
        {invalidOperationNan(), "-1.#IND"},
        {std::numeric_limits<double>::quiet_NaN(), "1.#QNAN"},
        {std::bit_cast<double>(0xFFF8000000000001ULL), "-1.#QNAN"},
        {std::bit_cast<double>(0x7FF0000000000001ULL), "1.#QNAN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToText(c.value), c.text) << std::bit_cast<std::uint64_t>(c.value);
}

TEST(ToText, AgreesWithPrintfButForTiesAndExponentSpelling)
{
    Sweep sweep;
    int ties = 0;
    for (int n = 0; n < 200000; ++n)
    {
        // A raw bit pattern is taken as a double, which spreads the values over the whole exponent
        // range. Infinities and NaN are left out because printf spells them differently, and zero
        // because it writes -0 for negative zero.
        const double x = std::bit_cast<double>(sweep.next());
        if (!std::isfinite(x) || x == 0.0)
            continue;
        const std::string text = ToText(x);
        if (text == printfText(x))
            continue;
        // The C library rounds ties to even; the neighbour away from zero shows the rounding we want.
        ASSERT_TRUE(isTieAtThirteenDigits(x)) << text << " for " << std::bit_cast<std::uint64_t>(x);
        // For 1234567890122.5 printf gives 1234567890122, the even digit, and ToText()
        // 1234567890123; the next double upwards is past the tie, so printf gives 1234567890123
        // for it too.
        ASSERT_EQ(text, printfText(std::nextafter(x, x < 0 ? -inf : inf)));
        ++ties;
    }
    // Only ties that printf rounds the other way are counted; with none at all, the tie checks
    // above would never have been tried.
    EXPECT_GT(ties, 0);
}

// Doubles whose fourteenth significant digit lies next to a 4|5 or 5|6 boundary, where a
// shortened rounding could round the thirteenth digit differently from the exact expansion.
TEST(ToText, RoundsAsTheExactExpansionNextToTheFourteenthDigitsBoundaries)
{
    Sweep sweep;
    int ties = 0;
    for (int n = 0; n < 20000; ++n)
    {
        const std::uint64_t bits = sweep.next();
        const long long thirteen = 1000000000000LL + static_cast<long long>(bits % 9000000000000ULL);
        const int exponent = static_cast<int>((bits >> 50) % 40) - 20;
        // The 45 catches rounding in two stages: 1234567890122 followed by 45, cut to fourteen
        // digits first, gives 12345678901225 and then 1234567890123, while the exact value rounds
        // to 1234567890122.
        for (const char *fourteenth : {"45", "5", "55"})
        {
            char text[64];
            std::snprintf(text, sizeof text, "%lld%se%d", thirteen, fourteenth, exponent - 13);
            const double centre = std::strtod(text, nullptr);
            // Two steps towards zero from the centre, so the five values below run from two
            // doubles before it to two after.
            double x = std::nextafter(std::nextafter(centre, 0.0), 0.0);
            for (int step = 0; step < 5; ++step, x = std::nextafter(x, inf))
            {
                for (const double signed_ : {x, -x})
                {
                    const std::string shown = ToText(signed_);
                    if (shown == printfText(signed_))
                        continue;
                    ASSERT_TRUE(isTieAtThirteenDigits(signed_)) << shown << " for " << text;
                    ASSERT_EQ(shown, printfText(std::nextafter(signed_, signed_ < 0 ? -inf : inf)));
                    ++ties;
                }
            }
        }
    }
    EXPECT_GT(ties, 0);
}

TEST(ToText, WholeNumbersAndTexts)
{
    EXPECT_EQ(ToText(-5), "-5");
    EXPECT_EQ(ToText(0), "0");
    // The magnitude of the smallest int does not fit in an int, so it cannot be written by
    // negating it first.
    EXPECT_EQ(ToText(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToText(std::string("1,5")), "1,5");
    EXPECT_EQ(ToText(std::string()), "");
}

TEST(ToText, InfinitiesAndNanReadBackByTheirLeadingNumber)
{
    EXPECT_EQ(ToNumber(ToText(inf)), 1.0);
    EXPECT_EQ(ToNumber(ToText(-inf)), -1.0);
    EXPECT_EQ(ToNumber(ToText(invalidOperationNan())), -1.0);
}

TEST(Round, HalfAwayFromZeroAfterTheNudge)
{
    struct Case
    {
        double x;
        int decimals;
        double result;
    };
    // 2.675 is stored slightly below its decimal value and still has to give 2.68, which takes a
    // small nudge before the rounding. Two rows bound its size: 2.5 less 5e-13 goes up to 3, 2.5
    // less 2e-12 goes down to 2.
    const Case cases[] = {
        {2.675, 2, 2.68},          {-2.675, 2, -2.68},
        {1.005, 2, 1.01},          {0.125, 2, 0.13},
        {0.004, 2, 0.0},           {-0.004, 2, -0.0},
        {10234.5678, 2, 10234.57}, {100.0, 2, 100.0},
        {100.10, 2, 100.1},        {0.0, 2, 0.0},
        {-0.0, 2, -0.0},           {2.5, 0, 3.0},
        {-2.5, 0, -3.0},           {2.4999999999995, 0, 3.0},
        {2.499999999998, 0, 2.0},  {1.25, 1, 1.3},
        {1e300, 2, 1e300},         {inf, 2, inf},
        {-inf, 2, -inf},
    };
    for (const Case &c : cases)
        expectSameDouble(Round(c.x, c.decimals), c.result, std::to_string(c.x) + " to " + std::to_string(c.decimals));
    EXPECT_TRUE(std::isnan(Round(invalidOperationNan(), 2)));
    EXPECT_EQ(ToText(Round(-0.004, 2)), "0");
    EXPECT_EQ(amountText(100.10), "100.1");
    EXPECT_EQ(amountText(-0.004), "0");
    EXPECT_EQ(amountText(1.0 / 0.0), "1.#INF");
}

TEST(Round, AmountTextReadsBackAsTheRoundedAmount)
{
    Sweep sweep;
    for (int n = 0; n < 200000; ++n)
    {
        const std::uint64_t bits = sweep.next();
        // Amounts of every size below 10^11, cents and arbitrary fractions alike.
        const double scale = std::pow(10.0, static_cast<double>(bits % 13) - 1.0);
        // The top 53 bits over 2^53 give a fraction from 0 up to but not including 1, with no
        // rounding; the scale runs from 0.1 to 10^11.
        double x = static_cast<double>(bits >> 11) / static_cast<double>(1ULL << 53) * scale;
        if (bits & 0x100)
            x = std::round(x * 100.0) / 100.0;
        if (bits & 0x200)
            x = -x;
        const double rounded = Round(x, 2);
        // Below 10^11 an amount has at most 11 digits before the point and 2 after, the thirteen
        // that ToText() writes. From there on cents would be lost and the value could not read
        // back.
        ASSERT_LT(std::fabs(rounded), 1e11);
        const double back = ToNumber(amountText(x));
        ASSERT_EQ(back == 0.0 ? 0.0 : back, rounded == 0.0 ? 0.0 : rounded) << x << " -> " << amountText(x);
    }
}

TEST(navColour, RedUnlessTheNavFellByMoreThanTheThreshold)
{
    struct Case
    {
        std::string nav, previous;
        std::uint32_t colour;
    };
    // 0.9999999 after 1 and 1 after 1.0000001 both fall by 1e-7 on paper, but the rounding of the
    // doubles puts them on different sides of the limit, so rearranging the comparison can flip a
    // row. Infinity after infinity is green, unlike equal finite values: their difference is NaN,
    // and no ordering comparison with NaN holds.
    const Case cases[] = {
        {"1.2345", "1.2345", NavRed},     {"1.2346", "1.2345", NavRed},
        {"1.23449995", "1.2345", NavRed}, {"1.2344", "1.2345", NavGreen},
        {"0.9999999", "1", NavRed},       {"1", "1.0000001", NavGreen},
        {"1e999", "1e999", NavGreen},     {"1e999", "1", NavRed},
        {"1", "1e999", NavGreen},         {GBK("在此填入当日净值"), "1.5", NavGreen},
        {"1.5", GBK("当日净值"), NavRed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(navColour(ToNumber(c.nav), ToNumber(c.previous)), c.colour)
            << utf8(c.nav) << " after " << utf8(c.previous);
    // Red is the lowest byte, the reverse of the 0xRRGGBB order, where 0x0000FF would be blue.
    EXPECT_EQ(NavRed, 0x0000FFu);
    EXPECT_EQ(NavGreen, 0x008000u);
}
