#pragma once

#include <string>

// What a day row computes when its NAV is typed.
namespace ledger
{
    struct DayRowInput
    {
        double units;          // of the purchase row
        double redemptionRate; // percent, of the purchase row
        double nav;            // of the day row
        double balanceAbove;
        double cumulativeProfitAbove;
    };

    // Amount texts, rounded to two decimals, in the order the row receives them.
    struct DayRowFigures
    {
        std::string balance;
        std::string dayProfit;
        std::string cumulativeProfit;

        bool operator==(const DayRowFigures &) const = default;
    };

    // The day's profit starts from the balance text and the cumulative one from the day's text.
    DayRowFigures dayRowFigures(const DayRowInput &input);
}
