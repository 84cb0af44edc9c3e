#pragma once

#include <string>

namespace store
{
    namespace fieldtype
    {
        constexpr int Byte = 1, Short = 2, Integer = 3, Long = 4, Float = 5, Double = 6, Logical = 7, DateTime = 8,
                      Subroutine = 9, Text = 10, ByteSet = 11, Memo = 12;
    }

    // The field definition that CreateDatabase takes.
    struct FieldInf
    {
        std::string name; // GBK; empty ends the list
        int type = 0;
        int maxLength = 20; // bytes, text fields only
    };
}
