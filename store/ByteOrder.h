/*
 * Converts integers and doubles to and from little-endian bytes by shifting, so the result does
 * not depend on the host's byte order and p needs no alignment. The signed, 64-bit and double
 * forms all rest on the two 32-bit functions, and the caller provides four or eight bytes at p.
 */
#pragma once

#include <bit>
#include <cstdint>

// Numbers in a database file are little-endian, read and written byte by byte.
namespace store::ByteOrder
{
    inline std::uint32_t readUint32(const unsigned char *p)
    {
        // Each byte is widened before its shift, which keeps the top byte out of a signed int's
        // sign bit. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }

    inline std::int32_t readInt32(const unsigned char *p)
    {
        return static_cast<std::int32_t>(readUint32(p));
    }

    inline std::uint64_t readUint64(const unsigned char *p)
    {
        return std::uint64_t(readUint32(p)) | std::uint64_t(readUint32(p + 4)) << 32;
    }

    inline double readDouble(const unsigned char *p)
    {
        return std::bit_cast<double>(readUint64(p));
    }

    inline void writeUint32(unsigned char *p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(v >> (8 * i));
    }

    inline void writeInt32(unsigned char *p, std::int32_t v)
    {
        writeUint32(p, static_cast<std::uint32_t>(v));
    }

    inline void writeUint64(unsigned char *p, std::uint64_t v)
    {
        writeUint32(p, static_cast<std::uint32_t>(v));
        writeUint32(p + 4, static_cast<std::uint32_t>(v >> 32));
    }

    inline void writeDouble(unsigned char *p, double v)
    {
        writeUint64(p, std::bit_cast<std::uint64_t>(v));
    }
}
