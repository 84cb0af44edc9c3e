/*
 * Checks field lists, field values and moves between records, often against the raw bytes of the
 * file. The functions under test share one current database, one current record and one last
 * error, so LastDatabaseError has to be asked before another operation can replace it. Tests on
 * the DatabaseFields fixture begin with the 13-field fund file open and empty; they append a
 * record, write through WriteField, and compare what ReadField and fieldBytes give back.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/DatabaseError.h"
#include "store/StoreFixture.h"

using namespace fundtest;
namespace DatabaseError = store::DatabaseError;
using store::FieldInf;
using store::FieldValue;

namespace
{
    class DatabaseFields : public OpenFundDatabaseTest
    {
    protected:
        // Bytes of a record, from an offset inside it, as the file holds them.
        Bytes fieldBytes(int record, size_t offset, size_t size)
        {
            store::GetRecordCount(); // any other operation: the record reaches the file
            const Bytes file = readBytes(path("fund.dat"));
            // The records begin after 116 bytes of header and 13 field entries of 72 bytes: 116 +
            // 936 = 1052. A record takes 166 bytes, so offset 72 of record 1 lies at 1052 + 166 +
            // 72 = 1290.
            const size_t at = 1052 + 166 * size_t(record) + offset;
            // No bound is checked here: the record must have been appended before, and offset +
            // size must stay within its 166 bytes.
            return Bytes(file.begin() + at, file.begin() + at + size);
        }
    };

    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
}

TEST(DatabaseCreate, RefusesBadFieldLists)
{
    const auto fields = [](std::vector<FieldInf> list) { return list; };
    // The first bad field decides the error: with type 99 in the first entry and the name "9" in
    // the second, the result is BadFieldType. An empty name ends the list, so an empty first name
    // counts as no fields even with a good field behind it.
    const struct
    {
        const char *what;
        std::string file;
        std::vector<FieldInf> fields;
        int error;
    } cases[] = {
        {"empty file name", "", fundFields(), DatabaseError::FileNotFound},
        {"no fields", "x.dat", {}, DatabaseError::NoFields},
        {"first name empty", "x.dat", fields({{"", 10, 20}, {"a", 3, 0}}), DatabaseError::NoFields},
        {"name beginning with a digit", "x.dat", fields({{"1abc", 10, 20}}), DatabaseError::BadFieldName},
        {"name with a dot", "x.dat", fields({{"a.b", 10, 20}}), DatabaseError::BadFieldName},
        {"name of 17 bytes", "x.dat", fields({{"abcdefghijklmnopq", 10, 20}}), DatabaseError::BadFieldName},
        {"name beginning with a full-width digit", "x.dat", fields({{GBK("１a"), 10, 20}}),
         DatabaseError::BadFieldName},
        {"type 0", "x.dat", fields({{"a", 0, 20}}), DatabaseError::BadFieldType},
        {"type 13", "x.dat", fields({{"a", 13, 20}}), DatabaseError::BadFieldType},
        {"text length 0", "x.dat", fields({{"a", 10, 0}}), DatabaseError::BadFieldSize},
        {"text length 1025", "x.dat", fields({{"a", 10, 1025}}), DatabaseError::BadFieldSize},
        {"two dates", "x.dat", fields({{GBK("日期"), 10, 14}, {GBK("日期"), 10, 14}}),
         DatabaseError::DuplicateFieldName},
        {"names equal but for case", "x.dat", fields({{"Rate", 6, 0}, {"rATE", 6, 0}}),
         DatabaseError::DuplicateFieldName},
        {"bad name before a bad type", "x.dat", fields({{"a", 99, 20}, {"9", 10, 20}}), DatabaseError::BadFieldType},
    };
    for (const auto &c : cases)
    {
        EXPECT_FALSE(store::CreateDatabase(c.file, c.fields)) << c.what;
        EXPECT_EQ(store::LastDatabaseError(), c.error) << c.what;
    }
}

TEST_F(DatabaseFields, ListEndsAtTheFirstEmptyNameAndOtherTypesIgnoreTheLength)
{
    // The empty third name ends the list, so the bad name and type 99 behind it do no harm. A text
    // length of 1024 is accepted, while 1025 is refused.
    ASSERT_TRUE(store::CreateDatabase(path("short.dat"),
                                      {{"a", 3, 5000}, {"b", 10, 1024}, {"", 0, 0}, {"1bad", 99, 0}}));
    const Bytes bytes = readBytes(path("short.dat"));
    ASSERT_EQ(bytes.size(), 116u + 2 * 72);
    EXPECT_EQ(int32At(bytes, 112), 2);
    // The record length counts 4 bytes in front of the fields, 4 for the integer and 1024 for the
    // text: 1032.
    EXPECT_EQ(int32At(bytes, 24), 4 + 4 + 1024);
    // A field entry holds the field's offset in the record at 24 and its length at 28. The 5000
    // given for the integer is stored as 0; the text begins at 4 + 4 = 8.
    EXPECT_EQ(int32At(bytes, 116 + 28), 0);
    EXPECT_EQ(int32At(bytes, 116 + 72 + 24), 8);
    EXPECT_EQ(int32At(bytes, 116 + 72 + 28), 1024);
}

TEST_F(DatabaseFields, EmptyFileReadsEmptyValues)
{
    // Without a record, ReadField still returns the empty value of the field's type, so only the
    // error code tells this from a stored zero.
    EXPECT_EQ(store::ReadField(1), FieldValue(std::string()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
    EXPECT_EQ(store::ReadField(5), FieldValue(0));
    EXPECT_EQ(store::ReadField(6), FieldValue(0.0));
    EXPECT_FALSE(store::WriteField(1, std::string("x")));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoCurrentRecord);
}

TEST_F(DatabaseFields, DatesAndRemarksAreStoredAtTheirLengths)
{
    ASSERT_TRUE(store::AppendBlankRecord());
    const std::string shortDate = GBK("2015年7月16日");
    const std::string longDate = GBK("2015年12月16日");
    // In GBK a digit takes 1 byte and a Chinese character 2: 4 + 2 + 1 + 2 + 2 + 2 = 13. A
    // two-digit month makes 14, the whole field.
    ASSERT_EQ(shortDate.size(), 13u);
    ASSERT_EQ(longDate.size(), 14u);

    ASSERT_TRUE(store::WriteField(4, shortDate));
    Bytes expected(shortDate.begin(), shortDate.end());
    expected.push_back(0);
    EXPECT_EQ(fieldBytes(0, 72, 14), expected);
    EXPECT_EQ(store::ReadField(4), FieldValue(shortDate));

    // A text that fills the field has no zero behind it, so reading must stop at the field's
    // length and not look for a terminator.
    ASSERT_TRUE(store::WriteField(4, longDate));
    EXPECT_EQ(fieldBytes(0, 72, 14), Bytes(longDate.begin(), longDate.end()));
    EXPECT_EQ(store::ReadField(4), FieldValue(longDate));

    // 19 ASCII bytes and a Chinese character: byte 20 is its lead byte.
    const std::string remark = "abcdefghijklmnopqrs" + GBK("备注");
    ASSERT_EQ(remark.size(), 23u);
    // The 23 bytes are cut to 20 without regard to characters, so half a character stays at the
    // end and is read back as it is.
    ASSERT_TRUE(store::WriteField(13, remark));
    EXPECT_EQ(store::ReadField(13), FieldValue(remark.substr(0, 20)));
    EXPECT_EQ(fieldBytes(0, 146, 20), Bytes(remark.begin(), remark.begin() + 20));

    // A shorter text after a longer one leaves zeros, not the old bytes.
    ASSERT_TRUE(store::WriteField(13, std::string("ab")));
    Bytes padded(20, 0);
    padded[0] = 'a';
    padded[1] = 'b';
    EXPECT_EQ(fieldBytes(0, 146, 20), padded);
}

TEST_F(DatabaseFields, NumbersAreConvertedToTheFieldsType)
{
    ASSERT_TRUE(store::AppendBlankRecord());
    // The fraction is cut toward zero and the low 32 bits of the 64-bit result are kept:
    // 2147483648.0 comes back as -2147483648. What 64 bits cannot hold, such as 1e19, -9.3e18, NaN
    // and the infinities, gives 0.
    const struct
    {
        FieldValue written;
        int stored;
    } integers[] = {
        {10000.7, 10000},
        {-3.9, -3},
        {10000.75, 10000},
        {4294967301.0, 5},               // 2^32 + 5 wraps to its low 32 bits
        {2147483648.0, -2147483647 - 1}, // 2^31
        {1e19, 0},                       // beyond 64 bits
        {-9223372036854775808.0, 0},     // -2^63: low 32 bits are 0
        {-9.3e18, 0},
        {notANumber, 0},
        {inf, 0},
        {-inf, 0},
        {42, 42},
        {0x100000007LL, 7},
    };
    for (const auto &c : integers)
    {
        ASSERT_TRUE(store::WriteField(5, c.written));
        EXPECT_EQ(store::ReadField(5), FieldValue(c.stored));
    }
    ASSERT_TRUE(store::WriteField(6, 7));
    EXPECT_EQ(store::ReadField(6), FieldValue(7.0));
    ASSERT_TRUE(store::WriteField(6, -199.25));
    EXPECT_EQ(store::ReadField(6), FieldValue(-199.25));
    // 199.25 is 1.556640625 * 2^7, so the exponent is 1023 + 7 = 0x406, with the sign bit 0xc06,
    // and the fraction begins with 0x8e8. That makes 0xc068e80000000000, stored from its low byte.
    const Bytes expected = {0, 0, 0, 0, 0, 0xe8, 0x68, 0xc0}; // -199.25, little-endian
    EXPECT_EQ(fieldBytes(0, 90, 8), expected);
}

TEST_F(DatabaseFields, ValuesOfAnotherKindAreRefusedAndWriteNothing)
{
    ASSERT_TRUE(store::AppendBlankRecord());
    // These two values must survive the refused writes below; without them the test could not tell
    // a refusal from a write of nothing.
    ASSERT_TRUE(store::WriteField(5, 12));
    ASSERT_TRUE(store::WriteField(1, std::string("name")));
    const struct
    {
        double field;
        FieldValue value;
    } cases[] = {
        {5, std::string("12")}, {6, std::string("1.5")}, {1, 3.0}, {1, 3}, {5, true},
        {5, FieldValue{}},      {13, FieldValue{}},
    };
    for (const auto &c : cases)
    {
        EXPECT_FALSE(store::WriteField(c.field, c.value));
        EXPECT_EQ(store::LastDatabaseError(), DatabaseError::TypeMismatch);
    }
    EXPECT_EQ(store::ReadField(5), FieldValue(12));
    EXPECT_EQ(store::ReadField(1), FieldValue(std::string("name")));
}

TEST_F(DatabaseFields, FieldNumbersAreCutTowardZero)
{
    ASSERT_TRUE(store::AppendBlankRecord());
    ASSERT_TRUE(store::WriteField(13.9, std::string("remark")));
    EXPECT_EQ(store::ReadField(13), FieldValue(std::string("remark")));
    EXPECT_EQ(store::ReadField(13.99), FieldValue(std::string("remark")));
    // The number is cut before it is compared with the range: 0.99 becomes 0 and is refused, while
    // 13.99 above names field 13. NaN, the infinities and 1e300 must be sorted out before a
    // conversion to int, which would be undefined for them.
    for (double bad : {0.0, 0.99, -1.0, 14.0, 1e300, -1e300, notANumber, inf, -inf})
    {
        EXPECT_FALSE(store::WriteField(bad, 1.0)) << bad;
        EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoSuchField) << bad;
        EXPECT_EQ(store::ReadField(bad), FieldValue{}) << bad;
        EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoSuchField) << bad;
    }
}

TEST_F(DatabaseFields, SkippingForwardAndBack)
{
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(store::AppendBlankRecord());
        ASSERT_TRUE(store::WriteField(5, i + 1));
    }
    ASSERT_TRUE(store::GoToFirstRecord());
    EXPECT_TRUE(store::SkipRecords(0));
    EXPECT_EQ(store::ReadField(5), FieldValue(1));
    ASSERT_TRUE(store::SkipRecords(2));
    EXPECT_EQ(store::ReadField(5), FieldValue(3));
    // There is one position behind the last record. Moving onto it succeeds, reading there gives
    // the empty value, and a further step forward fails.
    ASSERT_TRUE(store::SkipRecords()) << "past the last of 3 records";
    EXPECT_EQ(store::ReadField(5), FieldValue(0));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
    EXPECT_FALSE(store::WriteField(5, 9));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoCurrentRecord);
    EXPECT_FALSE(store::SkipRecords());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AfterLastRecord);

    // A skip that overshoots stops before the first record. Reading there reports NoCurrentRecord,
    // whereas the position at the other end reports BeyondEnd.
    ASSERT_TRUE(store::SkipRecords(-100)) << "stops before the first record";
    EXPECT_EQ(store::ReadField(1), FieldValue(std::string()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoCurrentRecord);
    EXPECT_FALSE(store::SkipRecords(-1));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeforeFirstRecord);
    // The extreme distances must not overflow when they are added to the current position, and the
    // smallest int has no positive counterpart.
    ASSERT_TRUE(store::SkipRecords(std::numeric_limits<int>::max()));
    EXPECT_FALSE(store::SkipRecords(1));
    ASSERT_TRUE(store::SkipRecords(std::numeric_limits<int>::min()));
    ASSERT_TRUE(store::SkipRecords(1));
    EXPECT_EQ(store::ReadField(5), FieldValue(1));

    ASSERT_TRUE(store::ClearDatabase());
    // In a cleared file both ends meet: a step fails in either direction, with the code of that
    // end.
    EXPECT_FALSE(store::SkipRecords(1));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AfterLastRecord);
    EXPECT_FALSE(store::SkipRecords(-1));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeforeFirstRecord);
}

TEST_F(DatabaseFields, OperationsWithoutACurrentDatabase)
{
    ASSERT_TRUE(store::CloseDatabase());
    // Field access reports NotOpen, while the record operations below report NoCurrentDatabase.
    EXPECT_FALSE(store::WriteField(1, std::string("x")));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NotOpen);
    EXPECT_EQ(store::ReadField(1), FieldValue{});
    EXPECT_FALSE(store::AppendBlankRecord());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoCurrentDatabase);
    EXPECT_FALSE(store::ClearDatabase());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoCurrentDatabase);
    EXPECT_FALSE(store::SkipRecords());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::NoCurrentDatabase);
}

TEST(DatabaseErrors, TextsOfTheCodes)
{
    EXPECT_EQ(store::DatabaseErrorText(DatabaseError::NotDatabaseFile), GBK("指定文件不是数据库文件"));
    // The space at the end belongs to the text and is compared too.
    EXPECT_EQ(store::DatabaseErrorText(DatabaseError::NoFields), GBK("字段数目必须大于 0 "));
    EXPECT_EQ(store::DatabaseErrorText(DatabaseError::VersionTooHigh),
              GBK("指定数据库文件版本太高，无法读入，请升级系统软件"));
    EXPECT_EQ(store::DatabaseErrorText(DatabaseError::TypeMismatch), GBK("所提供数据的类型与字段类型不匹配"));
    EXPECT_FALSE(store::DatabaseErrorText(DatabaseError::BadFieldName).empty());
    EXPECT_FALSE(store::DatabaseErrorText(DatabaseError::BadAlias).empty());
    EXPECT_EQ(store::DatabaseErrorText(0), "");
    EXPECT_EQ(store::DatabaseErrorText(-999), GBK("未知错误"));
}
