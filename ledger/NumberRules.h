#pragma once

#include <cstdint>
#include <string>

#include "runtime/Value.h"

// How the ledger reads texts as numbers, writes numbers as texts, rounds and dates.
// Texts are GBK bytes. Plain C++: no Qt.
namespace ledger
{
    // An OLE Automation date: days since 30 December 1899 00:00 local time, the time of day as the fraction.
    struct DateTime
    {
        double value = 0.0;
    };

    struct DateParts
    {
        int year, month, day, hour, minute, second;
    };

    // Reading a text as a number; a text without a leading number reads as 0. Not-a-text values
    // give their value (a false truth value, a cell that does not exist, reads as 0).
    double ToNumber(const std::string &text);
    double ToNumber(const runtime::Value &value);
    // A literal would otherwise fit both of the above.
    inline double ToNumber(const char *text)
    {
        return ToNumber(std::string(text));
    }
    // "%.13g" with the runtime's spellings ("1e+013", "1.#INF", "-1.#IND", ...), locale-independent.
    std::string ToText(double value);
    std::string ToText(int value);
    std::string ToText(const std::string &text);
    std::string ToText(DateTime value);
    // Half away from zero after a nudge of 1e-12.
    double Round(double x, int decimals = 0);
    DateTime Now();
    DateTime DatePart(DateTime value);
    // Parts after the clamp to 1 January 100 .. 31 December 9999.
    DateParts partsOf(DateTime value);
    DateTime dateTimeOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Compositions that recur in the handlers.
    inline std::string amountText(double x)
    {
        return ToText(Round(x, 2));
    }
    inline std::string todayDateText()
    {
        return ToText(DatePart(Now()));
    }

    constexpr std::uint32_t NavRed = 0x0000FF;
    constexpr std::uint32_t NavGreen = 0x008000;
    constexpr double NavThreshold = -1e-7;
    // Red when the NAV did not fall by more than the threshold against the one above, else green.
    std::uint32_t navColour(double nav, double previousNav);
}
