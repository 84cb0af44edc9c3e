#include "ledger/DayRowFigures.h"

#include "ledger/NumberRules.h"

namespace ledger
{
    namespace
    {
        // The units × NAV product goes on at extended precision into the second multiplication,
        // and only the whole product is stored as a double, as the ledger has always computed it.
        double balanceOf(double units, double nav, double redemptionRate)
        {
            const double rate = redemptionRate / 100;
            const double kept = 1 - rate;
            const long double product = static_cast<long double>(units) * static_cast<long double>(nav);
            return static_cast<double>(product * static_cast<long double>(kept));
        }
    }

    DayRowFigures dayRowFigures(const DayRowInput &input)
    {
        DayRowFigures figures;
        figures.balance = amountText(balanceOf(input.units, input.nav, input.redemptionRate));
        const double day = ToNumber(figures.balance) - input.balanceAbove;
        figures.dayProfit = amountText(day);
        const double cumulative = ToNumber(figures.dayProfit) + input.cumulativeProfitAbove;
        figures.cumulativeProfit = amountText(cumulative);
        return figures;
    }
}
