/*
 * Checks the arithmetic that turns day counts into calendar dates, times and Chinese texts, and
 * back again. A value counts days from 30 December 1899, with the time of day as its fraction.
 * Tables fix the texts and the built values, a sweep takes dates through partsOf and dateTimeOf
 * and back, and the clock is checked between two readings of local time. Texts arrive as GBK, so a
 * helper turns them into UTF-8 before they meet the literals.
 */
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"

using namespace ledger;

namespace
{
    constexpr double secondOfDay = 1.0 / 86400.0;

    std::string text(DateTime value)
    {
        return runtime::utf8FromGbk(ToText(value));
    }
}

TEST(DateTime, OleDaysAndTheirTexts)
{
    struct Case
    {
        double value;
        std::string text;
    };
    // Below zero the whole part counts days back while the fraction still runs forward from
    // midnight: -1.25 is day -1, 29 December 1899, plus 0.25 of a day, so 6 o'clock. A time is
    // written only as far as its last part that is not zero, and midnight not at all.
    const Case cases[] = {
        {42201.0, "2015年7月16日"},
        {0.0, "1899年12月30日"},
        {-0.0, "1899年12月30日"},
        {1.0, "1899年12月31日"},
        {2.0, "1900年1月1日"},
        {61.0, "1900年3月1日"},
        {60.0, "1900年2月28日"},
        {36526.0, "2000年1月1日"},
        {36585.0, "2000年2月29日"},
        {0.5, "1899年12月30日12时"},
        {-0.25, "1899年12月30日6时"},
        {-1.25, "1899年12月29日6时"},
        {-1.0, "1899年12月29日"},
        {42201.0 + (13 * 3600 + 5 * 60 + 7) * secondOfDay, "2015年7月16日13时5分7秒"},
        {42201.0 + (13 * 3600 + 5 * 60) * secondOfDay, "2015年7月16日13时5分"},
        {42201.0 + 13 * 3600 * secondOfDay, "2015年7月16日13时"},
        {42201.0 + 7 * secondOfDay, "2015年7月16日0时0分7秒"},
        {42201.0 + 5 * 60 * secondOfDay, "2015年7月16日0时5分"},
        // Nearest second, carried into the next day.
        {42201.0 + 0.4 * secondOfDay, "2015年7月16日"},
        {42201.0 + 0.6 * secondOfDay, "2015年7月16日0时0分1秒"},
        {42201.99999999, "2015年7月17日"},
        {-1.99999999, "1899年12月30日"},
        // The clamp to 1 January 100 .. 31 December 9999.
        {-657434.0, "100年1月1日"},
        {-657434.5, "100年1月1日"},
        {-1e300, "100年1月1日"},
        {2958465.0, "9999年12月31日"},
        {2958465.75, "9999年12月31日"},
        {1e300, "9999年12月31日"},
        {std::numeric_limits<double>::infinity(), "9999年12月31日"},
        {-std::numeric_limits<double>::infinity(), "100年1月1日"},
        {std::numeric_limits<double>::quiet_NaN(), "1899年12月30日"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(DateTime{c.value}), c.text) << c.value;
}

TEST(DateTime, DateTimeOfBuildsOleDates)
{
    EXPECT_EQ(dateTimeOf(2015, 7, 16).value, 42201.0);
    EXPECT_EQ(dateTimeOf(1899, 12, 30).value, 0.0);
    EXPECT_EQ(dateTimeOf(1899, 12, 29, 6).value, -1.25);
    EXPECT_EQ(dateTimeOf(1899, 12, 30, 18).value, 0.75);
    EXPECT_EQ(dateTimeOf(100, 1, 1).value, -657434.0);
    EXPECT_EQ(dateTimeOf(9999, 12, 31).value, 2958465.0);
    // Month 13 runs into January of the next year, and month 0 back into December of the year
    // before.
    EXPECT_EQ(dateTimeOf(2015, 13, 1).value, dateTimeOf(2016, 1, 1).value);
    EXPECT_EQ(dateTimeOf(2015, 0, 1).value, dateTimeOf(2014, 12, 1).value);
    EXPECT_DOUBLE_EQ(dateTimeOf(2015, 7, 16, 12).value, 42201.5);
    EXPECT_DOUBLE_EQ(dateTimeOf(1900, 3, 1, 6).value, 61.25);
    EXPECT_DOUBLE_EQ(dateTimeOf(2000, 2, 29, 0, 0, 1).value, 36585.0 + 1.0 / 86400);
    EXPECT_DOUBLE_EQ(dateTimeOf(2015, 12, 16, 23, 59, 59).value, 42354.0 + 86399.0 / 86400);
}

TEST(DateTime, PartsRoundTripOverTheWholeRange)
{
    // The first day's times lie below the clamp, the last day's above it.
    for (double day = -657433.0; day < 2958465.0; day += 997.0)
    {
        for (int seconds : {0, 1, 59, 3600, 43199, 86399})
        {
            const double time = seconds * secondOfDay;
            // The time moves the value away from zero on both sides, so on a negative day 3600
            // seconds are subtracted.
            const DateTime value{day < 0 ? day - time : day + time};
            const DateParts p = partsOf(value);
            const DateTime back = dateTimeOf(p.year, p.month, p.day, p.hour, p.minute, p.second);
            // A millionth of a day is about 0.09 seconds, so a result one second off would fail.
            ASSERT_NEAR(back.value, value.value, 1e-6) << day << " + " << seconds << "s";
            ASSERT_EQ(p.hour * 3600 + p.minute * 60 + p.second, seconds) << day;
            ASSERT_EQ(DatePart(value).value, day);
        }
    }
}

TEST(DateTime, DatePartDropsTheTime)
{
    EXPECT_EQ(DatePart(DateTime{42201.75}).value, 42201.0);
    EXPECT_EQ(DatePart(DateTime{-1.25}).value, -1.0);
    EXPECT_EQ(DatePart(DateTime{5e300}).value, 2958465.0);
}

TEST(DateTime, NowIsLocalTimeToTheSecond)
{
    auto localNow = [] {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return dateTimeOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec).value;
    };
    // Now() is read between two clock readings, so the range check holds even when a second passes
    // while it runs.
    const double before = localNow();
    const double now = Now().value;
    const double after = localNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    const double seconds = (now - std::floor(now)) * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-4);

    const std::string today = todayDateText();
    EXPECT_EQ(today, ToText(DatePart(DateTime{now})));
    EXPECT_EQ(today.find(GBK("时")), std::string::npos);
    // A zero right after 年 or 月 would mean a padded month or day.
    EXPECT_EQ(today.find(GBK("年0")), std::string::npos);
    EXPECT_EQ(today.find(GBK("月0")), std::string::npos);
}
