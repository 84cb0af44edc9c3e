/*
 * Reads the typed texts as numbers, works out units, balance and profit in that order, and hands
 * them back as two-decimal texts.
 */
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
        // Amount 1000, fee 1.5 and nav 1.25 give (1000 - 15) / 1.25 = 788.00.
        figures.units = amountText((amount - (amount * fee) / 100) / nav);

        const double redemption = ToNumber(entry.redemptionRate);
        figures.balance = amountText((ToNumber(figures.units) * nav) * (1 - redemption / 100));

        // The day's and the cumulative profit are the same formula, each over the texts again.
        figures.dayProfit = amountText(ToNumber(figures.balance) - amount);
        // With balance 975.15 and amount 1000 both profits read -24.85.
        figures.cumulativeProfit = amountText(ToNumber(figures.balance) - amount);
        return figures;
    }
}
