#pragma once

// What the rows and columns of the ledger grid mean.
namespace ledger
{
    constexpr int HeaderRows = 2;
    constexpr int PurchaseRow = 2;
    constexpr int ColumnCount = 10;
    namespace column
    {
        constexpr int Date = 0, Amount = 1, SubscriptionRate = 2, RedemptionRate = 3, Units = 4, Nav = 5, Balance = 6,
                      DayProfit = 7, CumulativeProfit = 8, Remark = 9;
    }
    constexpr int TitleRow = 0, TitleColumn = 1;
}
