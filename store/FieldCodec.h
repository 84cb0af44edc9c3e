#pragma once

#include <cstdint>

#include "store/Database.h"

// Field values to and from their bytes in a record.
namespace store::FieldCodec
{
    // A double cut toward zero to a 64-bit integer; NaN and values outside the 64-bit range give 0.
    std::int64_t cutToInt64(double value);
    // Stores value into the size bytes of a field of the type given, converting between numeric types;
    // false (nothing written) when the value is of a type that the field cannot hold.
    bool encode(const FieldValue &value, int type, int size, unsigned char *out);
    // The value that the size bytes of a field hold: a text up to its first NUL.
    FieldValue decode(const unsigned char *bytes, int type, int size);
    // What a field that cannot be read gives: 0 of its type, false, or the empty text.
    FieldValue emptyValue(int type);
}
