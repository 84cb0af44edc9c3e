#pragma once

#include <string>

// The ledger grid's layout: what rows and columns mean, the header, the title cell.
namespace ledger
{
    constexpr int HeaderRows = 2;
    constexpr int PurchaseRow = 2;
    constexpr int ColumnCount = 10;
    namespace column
    {
        constexpr int Date = 0, Amount = 1, SubscriptionRate = 2, RedemptionRate = 3, Units = 4, Nav = 5,
                      Balance = 6, DayProfit = 7, CumulativeProfit = 8, Remark = 9;
    }
    constexpr int TitleRow = 0, TitleColumn = 1;

    // Field names of FundRecord, 1-based as the fields (index 0 unused).
    const std::string &FundFieldName(int field);
    const std::string &TitlePlaceholder();
    // name + "(" + code + ")" + type
    std::string ComposeTitle(const std::string &name, const std::string &code, const std::string &type);
    // Row 0 42, row 1 60, column 0 145: set again after every change of the row count.
    void ApplyHeaderGeometry();

    void OnMainWindowCreated();
}
