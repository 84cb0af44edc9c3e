/*
 * Builds and takes apart fund files in memory as little-endian bytes, with thin helpers that move
 * whole files to and from disk. Reading goes from readFile through parse to an Image, whose
 * records hold raw field bytes that text, integer and number decode on demand. Writing goes
 * through build, which lays out header, descriptors and records from a list of FieldSpec and a
 * callback that supplies each field's bytes. parse checks sizes before it reads the parts that
 * depend on them, and gives nullopt instead of a partial Image.
 */
#pragma once

// Fund files read and written byte by byte from their layout, independently of the program's
// facility, so that tests can check what the facility or a save wrote and hand an open any file.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Gbk.h"

namespace fundfile
{
    // 28 bytes of values and 84 reserved ones. The four-byte field count follows the header and is
    // not part of it.
    constexpr int HeaderSize = 112;
    // A name of 20 bytes, three four-byte integers and 40 bytes of padding.
    constexpr int DescriptorSize = 72;
    // The four-byte id plus the thirteen fields: 4 + 40 + 20 + 8 + 14 + 4 + 7 * 8 + 20 = 166.
    constexpr int FundRecordSize = 166;
    // Holds for thirteen fields only: 112 + 4 + 13 * 72 = 1052. parse works the offset out from
    // the field count instead.
    constexpr int FundRecordsOffset = 1052;

    // The offset counts from the start of the record, id included, so the first field that build
    // lays out is at 4.
    struct Descriptor
    {
        std::string name; // GBK
        std::int32_t type = 0;
        std::int32_t offset = 0;
        std::int32_t maxLength = 0;
    };

    struct Record
    {
        std::int32_t id = 0;
        std::vector<std::string> fieldBytes; // the raw bytes of each field, field 1 first
    };

    // The magic and version are kept as found, not judged, so a test can look at a file that the
    // program would refuse.
    struct Image
    {
        std::string magic;
        std::int32_t version = 0;
        double created = 0.0;
        std::int32_t recordCount = 0;
        std::int32_t nextId = 0;
        std::int32_t recordSize = 0;
        bool reservedZero = false;
        std::vector<Descriptor> fields;
        // One entry for each descriptor, in the order of fields.
        std::vector<bool> descriptorPaddingZero;
        std::vector<Record> records;
        std::size_t fileSize = 0;
    };

    // The raw bytes of a file, for tests that change them in place.
    using Bytes = std::vector<unsigned char>;

    // Little-endian reads of a std::string or Bytes.
    template <typename ByteString>
    std::int32_t int32At(const ByteString &bytes, std::size_t at)
    {
        std::uint32_t v = 0;
        // Goes from the highest byte down: 1C 04 00 00 gives 0x41C, which is 1052. The cast to
        // unsigned char keeps a byte of 0x80 or more from being sign-extended over the others, and
        // at() throws when the bytes run out.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
        return static_cast<std::int32_t>(v);
    }

    template <typename ByteString>
    double doubleAt(const ByteString &bytes, std::size_t at)
    {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
        double d;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&d, &v, sizeof d);
        return d;
    }

    // Overwrites four bytes in place.
    inline void putInt32(Bytes &bytes, std::size_t at, std::int32_t value)
    {
        // Shifts the unsigned form, so negative values give their two's complement bytes.
        for (int i = 0; i < 4; ++i)
            bytes.at(at + i) = static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
    }

    // Appends.
    inline void putInt32(std::string &bytes, std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }

    inline void putDouble(std::string &bytes, double value)
    {
        std::uint64_t v;
        std::memcpy(&v, &value, sizeof v);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }

    // The range is not checked here: the caller makes sure that at + count lies within the bytes.
    // A count of 0 gives true.
    inline bool allZero(const std::string &bytes, std::size_t at, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (bytes[at + i] != 0)
                return false;
        }
        return true;
    }

    // Tells a file that cannot be opened (nullopt) from an empty one (an empty string); readBytes
    // gives an empty result for both.
    inline std::optional<std::string> readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    inline void writeFile(const std::string &path, const std::string &bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    inline Bytes readBytes(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    inline void writeBytes(const std::string &path, const Bytes &bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A fund file of the test data, written independently of the program.
    inline std::string fixture(const std::string &name)
    {
        return std::string(FUNDLEDGER_TEST_DATA) + "/fund-files/" + name;
    }

    // Reads what the layout says; nullopt when the bytes do not hold it whole.
    inline std::optional<Image> parse(const std::string &bytes)
    {
        // 116 bytes cover the header and the field count, so the reads at fixed offsets below stay
        // inside.
        if (bytes.size() < HeaderSize + 4)
            return std::nullopt;
        Image image;
        image.fileSize = bytes.size();
        image.magic = bytes.substr(0, 4);
        image.version = int32At(bytes, 4);
        image.created = doubleAt(bytes, 8);
        image.recordCount = int32At(bytes, 16);
        image.nextId = int32At(bytes, 20);
        image.recordSize = int32At(bytes, 24);
        image.reservedZero = allZero(bytes, 28, 84);
        const std::int32_t fieldCount = int32At(bytes, HeaderSize);
        // Bounds the count before it is multiplied into an offset; a negative one would turn into
        // a huge size_t.
        if (fieldCount <= 0 || fieldCount > 1000)
            return std::nullopt;
        const std::size_t recordsAt = HeaderSize + 4 + std::size_t(DescriptorSize) * fieldCount;
        if (bytes.size() < recordsAt || image.recordSize <= 0 || image.recordCount < 0)
            return std::nullopt;
        for (int f = 0; f < fieldCount; ++f)
        {
            const std::size_t at = HeaderSize + 4 + std::size_t(DescriptorSize) * f;
            Descriptor d;
            d.name = std::string(bytes.c_str() + at);
            // Must come before the padding check below, where 20 - size would wrap around for a
            // longer name.
            if (d.name.size() > 16)
                return std::nullopt;
            d.type = int32At(bytes, at + 20);
            d.offset = int32At(bytes, at + 24);
            d.maxLength = int32At(bytes, at + 28);
            image.descriptorPaddingZero.push_back(allZero(bytes, at + d.name.size(), 20 - d.name.size())
                                                  && allZero(bytes, at + 32, 40));
            image.fields.push_back(d);
        }
        // Bytes after the last record are accepted; a test that cares about the exact length
        // compares fileSize.
        if (bytes.size() < recordsAt + std::size_t(image.recordSize) * image.recordCount)
            return std::nullopt;
        for (int r = 0; r < image.recordCount; ++r)
        {
            const std::size_t at = recordsAt + std::size_t(image.recordSize) * r;
            Record record;
            record.id = int32At(bytes, at);
            for (const Descriptor &d : image.fields)
            {
                // Covers the types that fundFieldSpecs uses: text (10) takes its declared length,
                // 3 takes four bytes and 6 takes eight.
                const int size = d.type == 10 ? d.maxLength : d.type == 3 ? 4 : 8;
                // Keeps a field from reaching into the next record or past the end of the file.
                if (d.offset < 0 || d.offset + size > image.recordSize)
                    return std::nullopt;
                record.fieldBytes.push_back(bytes.substr(at + d.offset, size));
            }
            image.records.push_back(record);
        }
        return image;
    }

    inline std::optional<Image> parseFile(const std::string &path)
    {
        const auto bytes = readFile(path);
        return bytes ? parse(*bytes) : std::nullopt;
    }

    // A text field up to its NUL, or all its bytes when it has none.
    inline std::string text(const Record &record, int field)
    {
        // Fields are numbered from 1. A field of 0 becomes a huge index, for which at() throws.
        const std::string &raw = record.fieldBytes.at(field - 1);
        return raw.substr(0, raw.find('\0'));
    }
    // The bytes after a text's NUL are zero.
    inline bool textPaddedWithZeros(const Record &record, int field)
    {
        const std::string &raw = record.fieldBytes.at(field - 1);
        const auto nul = raw.find('\0');
        return nul == std::string::npos || allZero(raw, nul, raw.size() - nul);
    }
    inline std::int32_t integer(const Record &record, int field)
    {
        return int32At(record.fieldBytes.at(field - 1), 0);
    }
    // Needs a field of eight bytes; on the four-byte field 5 the read throws instead of giving a
    // wrong number.
    inline double number(const Record &record, int field)
    {
        return doubleAt(record.fieldBytes.at(field - 1), 0);
    }

    // One record of a fund file, fields 1 to 13 (field 5 an integer, fields 6 to 12 doubles).
    struct FundRow
    {
        std::string name, code, type, date;
        std::int32_t amount = 0;
        // values[i] is field 6 + i, so values[0] is field 6 and values[6] is field 12.
        double values[7] = {};
        std::string remark;
    };

    struct FieldSpec
    {
        std::string name; // GBK
        std::int32_t type;
        // Gives the size of text fields only; number types have 0 here and take their size from
        // the type.
        std::int32_t maxLength;
    };

    // The thirteen descriptors of a fund file as the layout gives them; the tests keep this copy
    // of the fund's fields apart from the program's on purpose.
    inline std::vector<FieldSpec> fundFieldSpecs()
    {
        const auto gbk = [](const char *utf8) { return runtime::gbkFromUtf8(utf8); };
        return {
            {gbk("基金名称"), 10, 40}, {gbk("基金代码"), 10, 20}, {gbk("基金类型"), 10, 8}, {gbk("日期"), 10, 14},
            {gbk("购买金额"), 3, 0},   {gbk("申购费率"), 6, 0},   {gbk("费率"), 6, 0},      {gbk("基金数量"), 6, 0},
            {gbk("当日净值"), 6, 0},   {gbk("余额"), 6, 0},       {gbk("当日盈亏"), 6, 0},  {gbk("盈亏累计"), 6, 0},
            {gbk("备注"), 10, 20},
        };
    }

    inline int fieldSize(const FieldSpec &f)
    {
        switch (f.type)
        {
        case 1:
        case 7:
            return 1;
        case 2:
            return 2;
        case 4:
        case 6:
        case 8:
            return 8;
        case 10:
            return f.maxLength;
        default:
            return 4;
        }
    }

    // The bytes of a file with the given fields whose records are made by fill (record index, field spec
    // index, bytes of that field); ids from firstId on.
    template <typename Fill>
    std::string build(const std::vector<FieldSpec> &fields, int recordCount, Fill fill,
                      std::int32_t version = 0x00010000, std::int32_t firstId = 1)
    {
        // Starts with the id's four bytes. A list of just the 40-byte name gives 44, and with no
        // records a file of 112 + 4 + 72 = 188 bytes.
        int recordSize = 4;
        for (const FieldSpec &f : fields)
            recordSize += fieldSize(f);
        std::string bytes = "XQZT";
        putInt32(bytes, version);
        // A fixed creation time makes equal arguments give equal bytes.
        putDouble(bytes, 42201.5);
        putInt32(bytes, recordCount);
        // The next id is one past the last used: two records from 1 on have the ids 1 and 2 and
        // leave 3.
        putInt32(bytes, firstId + recordCount);
        putInt32(bytes, recordSize);
        bytes.append(84, '\0');
        putInt32(bytes, static_cast<std::int32_t>(fields.size()));
        int offset = 4;
        for (const FieldSpec &f : fields)
        {
            std::string d = f.name;
            // Pads the name with zeros to its 20 bytes, so the three integers land at 20, 24 and
            // 28, where parse reads them.
            d.resize(20, '\0');
            putInt32(d, f.type);
            putInt32(d, offset);
            putInt32(d, f.type == 10 ? f.maxLength : 0);
            d.append(40, '\0');
            bytes += d;
            // Each field starts where the one before it ends: after the id at 0 and a 40-byte name
            // at 4, the second field is at 44.
            offset += fieldSize(f);
        }
        for (int r = 0; r < recordCount; ++r)
        {
            putInt32(bytes, firstId + r);
            for (std::size_t f = 0; f < fields.size(); ++f)
            {
                std::string value = fill(r, f);
                // Pads or cuts to the field's size, so fill may return a short text, or an empty
                // string for a field of zeros, without shifting the fields after it.
                value.resize(fieldSize(fields[f]), '\0');
                bytes += value;
            }
        }
        return bytes;
    }

    // With the two functions below, makes the values that a fill callback returns; build adds the
    // padding of a text.
    inline std::string textBytes(const std::string &s)
    {
        return s;
    }
    inline std::string int32Bytes(std::int32_t v)
    {
        std::string b;
        putInt32(b, v);
        return b;
    }
    inline std::string doubleBytes(double v)
    {
        std::string b;
        putDouble(b, v);
        return b;
    }
}
