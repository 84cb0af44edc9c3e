#pragma once

#include <array>

#include "store/FieldInf.h"

// The types and text lengths of the thirteen FundRecord fields, as the save defines them.
namespace store
{
    struct FundFieldShape
    {
        int type;
        int maxLength; // 0: not set by the save (a number field keeps what it had)
    };

    constexpr std::array<FundFieldShape, 13> FundRecordShape{{
        {fieldtype::Text, 40},
        {fieldtype::Text, 20},
        {fieldtype::Text, 8},
        {fieldtype::Text, 14},
        {fieldtype::Integer, 0},
        {fieldtype::Double, 0},
        {fieldtype::Double, 0},
        {fieldtype::Double, 0},
        {fieldtype::Double, 0},
        {fieldtype::Double, 0},
        {fieldtype::Double, 0},
        {fieldtype::Double, 0},
        {fieldtype::Text, 20},
    }};
}
