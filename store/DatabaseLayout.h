#pragma once

#include <cstdint>

// The byte layout of a database file: a 112-byte header, the field count, one 72-byte descriptor
// per field, then the fixed-size records (an int32 id, then the fields at their offsets).
namespace store::DatabaseLayout
{
    inline constexpr unsigned char magic[4] = {'X', 'Q', 'Z', 'T'};
    constexpr std::int32_t currentVersion = 0x00010000;

    constexpr std::int64_t headerSize = 112;
    constexpr std::int64_t versionAt = 4;
    constexpr std::int64_t createdAt = 8;
    constexpr std::int64_t recordCountAt = 16;
    constexpr std::int64_t nextIdAt = 20;
    constexpr std::int64_t recordSizeAt = 24;

    constexpr std::int64_t fieldCountAt = 112;
    constexpr std::int64_t descriptorsAt = 116;
    constexpr std::int64_t descriptorSize = 72;
    constexpr std::int64_t nameSize = 17;
    constexpr std::int64_t typeAt = 20;
    constexpr std::int64_t offsetAt = 24;
    constexpr std::int64_t maxLengthAt = 28;

    constexpr std::int64_t idSize = 4;
    constexpr int maxNameLength = 16;
    constexpr int maxTextLength = 1024;

    // Where the records begin in a file of n fields.
    constexpr std::int64_t recordsBegin(std::int64_t fieldCount)
    {
        return descriptorsAt + descriptorSize * fieldCount;
    }

    // The bytes that a field takes in a record; 0 for a type code outside 1 to 12.
    int fieldSize(int type, int maxLength);
}
