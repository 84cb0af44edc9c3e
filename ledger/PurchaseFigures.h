#pragma once

#include <string>

// What the purchase row computes from the registration as typed.
namespace ledger
{
    // The texts of the registration's boxes, as typed.
    struct PurchaseEntry
    {
        std::string amount;
        std::string subscriptionRate; // percent
        std::string redemptionRate;   // percent
        std::string nav;
    };

    // Amount texts, rounded to two decimals, in the order the row receives them.
    struct PurchaseFigures
    {
        std::string units;
        std::string balance;
        std::string dayProfit;
        std::string cumulativeProfit;

        bool operator==(const PurchaseFigures &) const = default;
    };

    // Each figure starts from the texts of the figures before it, as the row shows them: the
    // balance from the rounded units, the profit from the rounded balance.
    PurchaseFigures purchaseFigures(const PurchaseEntry &entry);
}
