#include "ledger/PurchaseFigures.h"

#include "ledger/NumberRules.h"

namespace ledger
{
    PurchaseFigures purchaseFigures(const PurchaseEntry &entry)
    {
        const double amount = ToNumber(entry.amount);
        const double fee = ToNumber(entry.subscriptionRate);
        const double nav = ToNumber(entry.nav);
        PurchaseFigures figures;
        figures.units = AmountText((amount - (amount * fee) / 100) / nav);

        const double redemption = ToNumber(entry.redemptionRate);
        figures.balance = AmountText((ToNumber(figures.units) * nav) * (1 - redemption / 100));

        // The day's and the cumulative profit are the same formula, each over the texts again.
        figures.dayProfit = AmountText(ToNumber(figures.balance) - amount);
        figures.cumulativeProfit = AmountText(ToNumber(figures.balance) - amount);
        return figures;
    }
}
