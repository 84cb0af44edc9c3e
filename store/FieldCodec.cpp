/*
 * Converts field values to record bytes and back. Encoding first brings a numeric value into one
 * common form and then narrows it to the field's type, while text and truth values are stored only
 * in fields of their own kind. Decoding picks the value's type from the field type alone, and
 * emptyValue picks the same one, so a caller meets one value type per field type. The caller
 * supplies buffers large enough for the field.
 */
#include "store/FieldCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "store/ByteOrder.h"
#include "store/FieldInf.h"

namespace store::FieldCodec
{
    namespace
    {
        // Integers stay apart from doubles because a double holds whole numbers exactly only up to
        // 2^53; a larger 64-bit value would lose its low digits.
        struct Number
        {
            bool isDouble = false;
            std::int64_t integer = 0;
            double real = 0;
        };

        // Numbers only: a truth value, a text or no value is not a number.
        bool asNumber(const FieldValue &value, Number &number)
        {
            // get_if matches the exact type held, so a bool does not pass as an int. The integer
            // branches leave isDouble alone and rely on the caller handing in a fresh Number.
            if (const auto *i = std::get_if<int>(&value))
                number.integer = *i;
            else if (const auto *l = std::get_if<long long>(&value))
                number.integer = *l;
            else if (const auto *d = std::get_if<double>(&value))
                number = Number{true, 0, *d};
            else
                return false;
            return true;
        }

        std::int64_t integerOf(const Number &n)
        {
            return n.isDouble ? cutToInt64(n.real) : n.integer;
        }
        double realOf(const Number &n)
        {
            return n.isDouble ? n.real : static_cast<double>(n.integer);
        }

        float floatOf(double v)
        {
            // Outside the float range the conversion is undefined; the field takes the infinity.
            constexpr double largest = std::numeric_limits<float>::max();
            if (v > largest)
                return std::numeric_limits<float>::infinity();
            if (v < -largest)
                return -std::numeric_limits<float>::infinity();
            // NaN fails both comparisons above and arrives here, where the cast keeps it NaN.
            return static_cast<float>(v);
        }

        // The low bits of v, stored in size bytes.
        void storeLowBits(unsigned char *out, std::uint64_t v, int size)
        {
            // Lowest byte first: 300 in two bytes is 2C 01, and in one byte only 2C, which is 44.
            // size may not exceed 8, as a shift by 64 bits is undefined.
            for (int i = 0; i < size; ++i)
                out[i] = static_cast<unsigned char>(v >> (8 * i));
        }
    }

    std::int64_t cutToInt64(double value)
    {
        constexpr double limit = 9223372036854775808.0; // 2^63
        // 2^63 is exact as a double while the largest int64 is not, hence the strict upper bound.
        // The negated form also catches NaN, which fails every comparison.
        if (!(value >= -limit && value < limit))
            return 0;
        return static_cast<std::int64_t>(value); // cuts toward zero
    }

    // The value's type is tested before out is touched. size steers the integer and text cases;
    // the floating-point and logical cases write a fixed width.
    bool encode(const FieldValue &value, int type, int size, unsigned char *out)
    {
        Number number;
        switch (type)
        {
        case fieldtype::Byte:
        case fieldtype::Short:
        case fieldtype::Integer:
        case fieldtype::Long:
            if (!asNumber(value, number))
                return false;
            // Values beyond the field's range wrap: 70000 in a two-byte field reads back as 4464.
            storeLowBits(out, static_cast<std::uint64_t>(integerOf(number)), size);
            return true;
        case fieldtype::Float:
            if (!asNumber(value, number))
                return false;
            ByteOrder::writeUint32(out, std::bit_cast<std::uint32_t>(floatOf(realOf(number))));
            return true;
        case fieldtype::Double:
        case fieldtype::DateTime:
            if (!asNumber(value, number))
                return false;
            ByteOrder::writeDouble(out, realOf(number));
            return true;
        case fieldtype::Logical:
            // Only a bool is taken; the number 1 is refused.
            if (const auto *b = std::get_if<bool>(&value))
            {
                out[0] = *b ? 1 : 0;
                return true;
            }
            return false;
        case fieldtype::Text:
            if (const auto *text = std::get_if<std::string>(&value))
            {
                // A text as long as the field or longer fills it without a NUL: "abcdef" in four
                // bytes leaves "abcd". A shorter one is padded with zeros, which also wipes the
                // rest of a longer earlier text.
                const size_t stored = std::min(text->size(), static_cast<size_t>(size));
                std::memcpy(out, text->data(), stored);
                std::memset(out + stored, 0, static_cast<size_t>(size) - stored);
                return true;
            }
            return false;
        default:
            // Subroutine pointers, byte sets and memos refer to what no fund file holds.
            return false;
        }
    }

    FieldValue decode(const unsigned char *bytes, int type, int size)
    {
        switch (type)
        {
        case fieldtype::Byte:
            // Read as unsigned: a stored -1 comes back as 255.
            return int(bytes[0]);
        case fieldtype::Short:
            // The cast restores the sign: FF FF joins to 65535 and becomes -1.
            return int(static_cast<std::int16_t>(bytes[0] | bytes[1] << 8));
        case fieldtype::Long:
            return static_cast<long long>(ByteOrder::readUint64(bytes));
        case fieldtype::Float:
            return double(std::bit_cast<float>(ByteOrder::readUint32(bytes)));
        case fieldtype::Double:
        case fieldtype::DateTime:
            return ByteOrder::readDouble(bytes);
        case fieldtype::Logical:
            return bytes[0] != 0;
        case fieldtype::Text:
        {
            const auto *begin = reinterpret_cast<const char *>(bytes);
            // The search stops at size, because a full field has no NUL and the next field's bytes
            // follow.
            const void *nul = std::memchr(begin, 0, static_cast<size_t>(size));
            const size_t length = nul ? static_cast<size_t>(static_cast<const char *>(nul) - begin)
                                      : static_cast<size_t>(size);
            return std::string(begin, length);
        }
        // Integer fields come here, as do the types that encode refuses; four bytes are read.
        default:
            return int(ByteOrder::readInt32(bytes));
        }
    }

    FieldValue emptyValue(int type)
    {
        switch (type)
        {
        case fieldtype::Long:
            // The suffix matters: a plain 0 would put an int in the value, where decode gives a
            // long long for this type.
            return 0LL;
        case fieldtype::Float:
        case fieldtype::Double:
        case fieldtype::DateTime:
            return 0.0;
        case fieldtype::Logical:
            return false;
        case fieldtype::Text:
            return std::string();
        default:
            return 0;
        }
    }
}
