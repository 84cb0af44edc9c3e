/*
 * Turns GBK texts into doubles and doubles or OLE dates back into texts, and rounds amounts on the
 * way. Reading first folds full-width characters to ASCII and then parses the longest leading
 * number. Writing settles NaN, infinity and zero before the general formatter, which relies on
 * that. Dates travel as a day count from 1 March of year 0, shifted by a constant to the OLE day
 * 0, with one pair of helpers for each direction. The functions share constants but no mutable
 * state; the current time reads the clock and the local time zone.
 */
#include "ledger/NumberRules.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <string_view>

#include "runtime/Gbk.h"

namespace
{
    // The NaN that an invalid operation such as 0/0 gives on x86-64: the default NaN, sign bit set.
    constexpr std::uint64_t invalidOperationNan = 0xFFF8000000000000ULL;
    // Passed to to_chars as the precision it counts digits after the point, so fourteen
    // significant digits come out and the last one decides the rounding.
    constexpr int significantDigits = 13;
    // Enough digits after the point for the exact decimal expansion of any double.
    constexpr int exactPrecision = 767;

    constexpr double minDate = -657434.0;
    // Midnight of the last day: the clamp in partsOf also drops any time of day on 31 December
    // 9999.
    constexpr double maxDate = 2958465.0;
    // Days from 1 March of year 0 (proleptic Gregorian) to 30 December 1899, the date-time's day 0.
    constexpr long long epochDays = 693899;
    constexpr int secondsPerDay = 86400;

    // Full-width forms and the few other GBK characters that stand for ASCII in amounts.
    std::string mappedForReading(const std::string &text)
    {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const auto first = static_cast<unsigned char>(text[i]);
            if (first < 0x80)
            {
                out += static_cast<char>(first);
                continue;
            }
            // A lead byte with no second byte at the end of the text is dropped.
            if (i + 1 == text.size())
                break;
            const auto second = static_cast<unsigned char>(text[++i]);
            // The full-width row lies 0x80 above ASCII in its second byte: 0xA3 0xB1, a full-width
            // 1, becomes 0x31, '1'.
            if (first == 0xA3 && second >= 0xA1 && second <= 0xFE)
                out += static_cast<char>(second - 0x80);
            else if (first == 0xA1 && second == 0xA1)
                out += ' ';
            else if (first == 0xA1 && second == 0xAB)
                out += '~';
            else if (first == 0xA1 && (second == 0xEE || second == 0xEF))
                out += '*';
            else
            {
                // Both bytes are copied together because a GBK second byte may itself lie in the
                // ASCII range and must not be taken for a character of its own. The lead byte then
                // ends the number in readNumber.
                out += static_cast<char>(first);
                out += static_cast<char>(second);
            }
        }
        return out;
    }

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    bool isBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    // The longest leading number of s, or 0.
    double readNumber(std::string_view s)
    {
        std::size_t i = 0;
        while (i < s.size() && isBlank(s[i]))
            ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negative = s[i++] == '-';

        std::string digits;
        std::size_t intDigits = 0;
        bool point = false;
        // The point is not stored; intDigits remembers where it stood. "12.5" gives digits "125"
        // and intDigits 2. A second point ends the number.
        for (; i < s.size(); ++i)
        {
            if (isDigit(s[i]))
            {
                digits += s[i];
                if (!point)
                    ++intDigits;
            }
            else if (s[i] == '.' && !point)
                point = true;
            else
                break;
        }
        // A sign or a point alone is no number, so "-" and "." read as 0.
        if (digits.empty())
            return 0.0;

        // Saturated: any exponent beyond this makes every mantissa overflow or underflow alike.
        constexpr long long exponentLimit = 1'000'000'000'000LL;
        long long exponent = 0;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D'))
        {
            std::size_t j = i + 1;
            bool negativeExponent = false;
            if (j < s.size() && (s[j] == '+' || s[j] == '-'))
                negativeExponent = s[j++] == '-';
            // An exponent letter without digits after it is ignored: "5e" and "5e+" read as 5.
            if (j < s.size() && isDigit(s[j]))
            {
                for (; j < s.size() && isDigit(s[j]); ++j)
                {
                    // Further digits are consumed but no longer counted, so the exponent stays
                    // below ten times the limit and cannot overflow.
                    if (exponent < exponentLimit)
                        exponent = exponent * 10 + (s[j] - '0');
                }
                if (negativeExponent)
                    exponent = -exponent;
            }
        }

        // Leading zeros shift the exponent. "0.0012" has digits "00012", intDigits 1 and three
        // leading zeros, so the first significant digit gets exponent 0 + 1 - 3 - 1 = -3.
        const std::size_t leadingZeros = digits.find_first_not_of('0');
        if (leadingZeros == std::string::npos)
            return negative ? -0.0 : 0.0;
        // Decimal exponent of the first significant digit.
        const long long firstDigitExponent = exponent + static_cast<long long>(intDigits)
            - static_cast<long long>(leadingZeros) - 1;
        const double huge = negative ? -HUGE_VAL : HUGE_VAL;
        const double zero = negative ? -0.0 : 0.0;
        // Doubles end near 1e308 and 5e-324, so beyond 400 either way the result is settled
        // without parsing.
        if (firstDigitExponent > 400)
            return huge;
        if (firstDigitExponent < -400)
            return zero;

        // Rebuilt as d.ddde±n because from_chars knows no 'd' exponent; it also ignores the
        // locale, so the point is a point everywhere.
        std::string normal;
        normal.reserve(digits.size() - leadingZeros + 8);
        normal += digits[leadingZeros];
        normal += '.';
        normal.append(digits, leadingZeros + 1);
        normal += 'e';
        normal += std::to_string(firstDigitExponent);
        double value = 0.0;
        const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
        // from_chars leaves value untouched here and does not tell overflow from underflow; the
        // sign of the exponent does.
        if (result.ec == std::errc::result_out_of_range)
            return firstDigitExponent > 0 ? huge : zero;
        return negative ? -value : value;
    }

    // "%.13g" of a finite, non-zero double, its thirteenth digit rounded half away from zero
    // on the exact decimal expansion.
    std::string generalText(double value)
    {
        char buffer[exactPrecision + 16];
        // Fourteen digits rounded to nearest round the thirteenth as the exact expansion does, but
        // where the fourteenth shows 5: it may be a 4 rounded up. Only then is the expansion needed.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                    significantDigits);
        if (buffer[1 + significantDigits] == '5')
            result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                   exactPrecision);
        const std::string_view exact(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const std::size_t ePos = exact.find('e');

        std::string digits;
        digits += exact[0];
        digits.append(exact.substr(2, significantDigits - 1));
        int exponent = 0;
        std::string_view exponentText = exact.substr(ePos + 1);
        if (exponentText.front() == '+')
            exponentText.remove_prefix(1);
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

        // Index 14 is the fourteenth digit, since the point takes index 1. Half rounds up on the
        // magnitude, which is away from zero once the sign is put back.
        if (exact[2 + significantDigits - 1] >= '5')
        {
            int k = significantDigits - 1;
            while (k >= 0 && digits[k] == '9')
                digits[k--] = '0';
            if (k >= 0)
                ++digits[k];
            else
            {
                // Thirteen nines have all turned to zeros: a leading 1 makes the next power of
                // ten, and dropping the last zero keeps thirteen digits.
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
        }
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();

        std::string out = value < 0 ? "-" : "";
        // Plain notation covers exponents -4 to 12: 0.0001 stays as it is, while 1e13 becomes
        // "1e+013".
        if (exponent >= -4 && exponent < significantDigits)
        {
            if (exponent < 0)
            {
                out += "0.";
                // Digits "12" with exponent -3 need two zeros after the point: "0.0012".
                out.append(static_cast<std::size_t>(-exponent - 1), '0');
                out += digits;
            }
            else
            {
                // Digits "125" with exponent 1 give "12.5"; digits "12" with exponent 3 are padded
                // to "1200".
                const auto whole = static_cast<std::size_t>(exponent) + 1;
                if (digits.size() <= whole)
                {
                    out += digits;
                    out.append(whole - digits.size(), '0');
                }
                else
                {
                    out.append(digits, 0, whole);
                    out += '.';
                    out.append(digits, whole);
                }
            }
            return out;
        }
        out += digits[0];
        if (digits.size() > 1)
        {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "e-" : "e+";
        const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
        // The exponent has at least three digits, unlike the two of standard printf.
        out.append(magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0');
        out += magnitude;
        return out;
    }

    // Days from 1 March of year 0 to the given date, proleptic Gregorian.
    long long daysOf(long long year, long long month, long long day)
    {
        // Years are counted from March, so the leap day comes last and January and February belong
        // to the year before.
        year += month <= 2 ? -1 : 0;
        // Division truncates toward zero; the 399 makes it round down for negative years, which
        // keeps yearOfEra within 0 to 399.
        const long long era = (year >= 0 ? year : year - 399) / 400;
        const long long yearOfEra = year - era * 400;
        // The quotient is the number of days before the month: 0 for March, 31 for April, 61 for
        // May.
        const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
        const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra;
    }

    void civilOf(long long days, int &year, int &month, int &day)
    {
        const long long era = (days >= 0 ? days : days - 146096) / 146097;
        const long long dayOfEra = days - era * 146097;
        // The corrections take out the leap days before dividing by 365. The last day of an era,
        // 146096, gives 145999 / 365 = 399 and not 400.
        const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const long long mp = (5 * dayOfYear + 2) / 153;
        day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
        month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    }
}

double ledger::ToNumber(const std::string &text)
{
    return readNumber(mappedForReading(text));
}

double ledger::ToNumber(const runtime::Value &value)
{
    if (const auto *text = std::get_if<std::string>(&value))
        return ToNumber(*text);
    if (const auto *whole = std::get_if<int>(&value))
        return *whole;
    if (const auto *number = std::get_if<double>(&value))
        return *number;
    if (const auto *truth = std::get_if<bool>(&value))
        return *truth ? 1.0 : 0.0;
    // Reached by a value that holds none of the four types above.
    return 0.0;
}

std::string ledger::ToText(double value)
{
    if (std::isnan(value))
    {
        if (std::bit_cast<std::uint64_t>(value) == invalidOperationNan)
            return "-1.#IND";
        return std::signbit(value) ? "-1.#QNAN" : "1.#QNAN";
    }
    if (std::isinf(value))
        return value > 0 ? "1.#INF" : "-1.#INF";
    // Catches -0.0 too, so no "-0" is ever written.
    if (value == 0.0)
        return "0";
    return generalText(value);
}

std::string ledger::ToText(int value)
{
    return std::to_string(value);
}

std::string ledger::ToText(const std::string &text)
{
    return text;
}

std::string ledger::ToText(DateTime value)
{
    const DateParts p = partsOf(value);
    std::string out = std::to_string(p.year) + GBK("年") + std::to_string(p.month) + GBK("月") + std::to_string(p.day)
        + GBK("日");
    if (p.hour == 0 && p.minute == 0 && p.second == 0)
        return out;
    out += std::to_string(p.hour) + GBK("时");
    // Zero minutes are still written when seconds follow: 9:00:05 shows all three parts, 9:00:00
    // only the hour.
    if (p.minute != 0 || p.second != 0)
        out += std::to_string(p.minute) + GBK("分");
    if (p.second != 0)
        out += std::to_string(p.second) + GBK("秒");
    return out;
}

double ledger::Round(double x, int decimals)
{
    if (x == 0.0 || std::isnan(x))
        return x;
    const bool negative = x < 0.0;
    const double a = std::fabs(x);
    const double p = std::pow(10.0, decimals);
    const double y = a * p;
    // Lifts products that fall just short of a half. 1.005 * 100 is 100.49999999999999; with the
    // nudge the fraction reaches 0.5 and the result is 1.01 instead of 1.
    const double t = y + 1e-12;
    double i = std::trunc(t);
    const double f = t - i;
    // For an infinite x, f is NaN and this test fails, so the infinity comes back unchanged.
    if (f >= 0.5)
        i = i + 1.0;
    const double r = i / p;
    return negative ? -r : r;
}

ledger::DateTime ledger::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateTimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

ledger::DateTime ledger::DatePart(DateTime value)
{
    // Going through the parts applies their clamp and rounding to seconds: 1.999999 is within half
    // a second of midnight and gives day 2, the date that ToText shows.
    const DateParts p = partsOf(value);
    return dateTimeOf(p.year, p.month, p.day);
}

ledger::DateParts ledger::partsOf(DateTime value)
{
    // A NaN date has no parts; it is taken as day 0.
    const double v = std::isnan(value.value) ? 0.0 : std::fmin(std::fmax(value.value, minDate), maxDate);
    // Negative dates count their fraction from midnight of the day too, as an absolute value.
    const double wholeDays = std::trunc(v);
    // -1.25 is day -1 at 06:00, so 29 December 1899, not 18:00 of the day before.
    long long days = static_cast<long long>(wholeDays);
    long long seconds = std::llround(std::fabs(v - wholeDays) * secondsPerDay);
    // Rounding can reach 86400; without the carry the hour would be 24.
    if (seconds >= secondsPerDay)
    {
        ++days;
        seconds -= secondsPerDay;
    }
    DateParts p{};
    civilOf(days + epochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

ledger::DateTime ledger::dateTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    // Months outside 1..12 carry into the year; days, hours, minutes and seconds simply add up.
    const long long monthIndex = static_cast<long long>(month) - 1;
    // Rounds down for negative indexes: month 0 becomes December of the year before, month 14
    // February of the next.
    const long long yearCarry = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    // Counting from the first of the month lets any day number work: day 0 is the last day of the
    // previous month.
    const long long days = daysOf(year + yearCarry, monthIndex - yearCarry * 12 + 1, 1) + day - 1 - epochDays;
    const double time = (static_cast<double>(hour) * 3600 + static_cast<double>(minute) * 60 + second) / secondsPerDay;
    // Before day 0 the whole days count down while the time of day still counts up from midnight.
    return {days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time};
}

std::uint32_t ledger::navColour(double nav, double previousNav)
{
    // An unchanged NAV, or a fall as small as floating-point noise, is red; a NaN on either side
    // fails the comparison and gives green.
    return nav - previousNav >= NavThreshold ? NavRed : NavGreen;
}
