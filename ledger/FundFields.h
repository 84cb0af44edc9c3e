#pragma once

#include <array>
#include <string>

// The thirteen fields of a fund record: what each is called, how the file stores it and which
// grid column shows it. Grid set-up, save and open all read this one table.
namespace ledger
{
    enum class FundFieldKind
    {
        Text,
        Integer,
        Double,
    };

    struct FundField
    {
        const char *name; // UTF-8; fundFieldName gives the GBK text
        FundFieldKind kind;
        int maxLength; // bytes of a text field; 0 for a number, whose length the save leaves as it is
        int column;    // grid column of a data row; NoColumn for the three parts of the title
    };

    constexpr int NoColumn = -1;
    constexpr int FundFieldCount = 13;

    constexpr std::array<FundField, FundFieldCount> FundFields{{
        {"基金名称", FundFieldKind::Text, 40, NoColumn},
        {"基金代码", FundFieldKind::Text, 20, NoColumn},
        {"基金类型", FundFieldKind::Text, 8, NoColumn},
        {"日期", FundFieldKind::Text, 14, 0},
        {"购买金额", FundFieldKind::Integer, 0, 1},
        {"申购费率", FundFieldKind::Double, 0, 2},
        {"费率", FundFieldKind::Double, 0, 3},
        {"基金数量", FundFieldKind::Double, 0, 4},
        {"当日净值", FundFieldKind::Double, 0, 5},
        {"余额", FundFieldKind::Double, 0, 6},
        {"当日盈亏", FundFieldKind::Double, 0, 7},
        {"盈亏累计", FundFieldKind::Double, 0, 8},
        {"备注", FundFieldKind::Text, 20, 9},
    }};

    // Field numbers are 1-based, as the file counts them.
    constexpr int NameField = 1, CodeField = 2, TypeField = 3;

    constexpr const FundField &fundField(int field)
    {
        return FundFields[static_cast<std::size_t>(field - 1)];
    }
    // The GBK name of field 1 to 13; the empty text for any other number.
    const std::string &fundFieldName(int field);
}
