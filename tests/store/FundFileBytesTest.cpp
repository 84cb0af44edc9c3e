/*
 * Compares whole files written by the store with fixture files, byte by byte, and reads a fixture
 * back field by field. The rows live in one table that serves both directions: the save helper
 * opens the file, clears it, appends the rows and closes it, and the reading test expects the same
 * values. The creation time is the only part that differs between runs, so it is skipped in the
 * comparison and checked on its own. Clearing keeps the next id, so repeated saves of equal rows
 * do not give equal files.
 */
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/DatabaseError.h"
#include "store/StoreFixture.h"

using namespace fundtest;
namespace DatabaseError = store::DatabaseError;
using store::FieldValue;

namespace
{
    struct Row
    {
        std::string date;
        // In the order of fields 5 to 12, which the loop in appendRow depends on.
        double amount, subscriptionFee, redemptionFee, units, nav, balance, dayResult, totalResult;
        std::string remark;
    };

    // The rows of three-rows.dat.
    std::vector<Row> threeRows()
    {
        // The dates take 13, 13 and 14 bytes, so both a padded and a completely filled date field
        // occur, as do empty and Chinese remarks.
        return {
            {GBK("2015年7月16日"), 10000, 1.5, 0.5, 9850, 1, 9800.75, -199.25, -199.25, ""},
            {GBK("2015年7月17日"), 0, 0, 0, 0, 1.1, 10780.83, 980.08, 780.83, GBK("备注")},
            {GBK("2015年12月16日"), 0, 0, 0, 0, 1.05, 10290.79, -490.04, 290.79, ""},
        };
    }

    // As the save writes a grid row: texts first, then the eight numbers as doubles.
    void appendRow(const Row &row)
    {
        ASSERT_TRUE(store::AppendBlankRecord());
        ASSERT_TRUE(store::WriteField(1, std::string("QDII")));
        ASSERT_TRUE(store::WriteField(2, std::string("123456")));
        ASSERT_TRUE(store::WriteField(3, GBK("偏股型")));
        ASSERT_TRUE(store::WriteField(4, row.date));
        ASSERT_TRUE(store::WriteField(13, row.remark));
        const double numbers[] = {row.amount, row.subscriptionFee, row.redemptionFee, row.units,
                                  row.nav,    row.balance,         row.dayResult,     row.totalResult};
        for (int j = 0; j < 8; ++j)
            ASSERT_TRUE(store::WriteField(j + 5, numbers[j])) << store::LastDatabaseError();
    }

    void saveThreeRows(const std::string &file)
    {
        ASSERT_TRUE(store::OpenDatabase(file, GBK("新建文件")));
        ASSERT_TRUE(store::SetCurrentDatabase(GBK("新建文件")));
        // Removes the rows of an earlier save but not the next id, so a second save goes on with
        // id 4.
        ASSERT_TRUE(store::ClearDatabase());
        for (const Row &row : threeRows())
            appendRow(row);
        // Needed before the bytes are compared: the last row may still be held in memory, and
        // closing writes it.
        ASSERT_TRUE(store::CloseDatabase(GBK("新建文件")));
    }

    // Equal but for the creation time, bytes 8 to 15.
    void expectSameBesidesCreationTime(const Bytes &actual, const Bytes &expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
        {
            if (i >= 8 && i < 16)
                continue;
            // The casts make a failure print numbers instead of characters.
            ASSERT_EQ(int(actual[i]), int(expected[i])) << "at byte " << i;
        }
    }

    class FundFileBytes : public StoreTest
    {
    };
}

TEST_F(FundFileBytes, CreatedFundFileIsTheHeaderAndThirteenDescriptors)
{
    // The file stores local time, while std::time counts in UTC; with this zone the two can be
    // compared directly.
    setenv("TZ", "UTC", 1);
    tzset();
    // Days as the file counts them: seconds divided by 86400, with 1970-01-01 as day 25569. Taken
    // before and after the call, the two times enclose the stored one.
    const double before = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
    ASSERT_TRUE(store::CreateDatabase(path("fund.dat"), fundFields())) << store::LastDatabaseError();
    const double after = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;

    const Bytes bytes = readBytes(path("fund.dat"));
    ASSERT_EQ(bytes.size(), 1052u);
    expectSameBesidesCreationTime(bytes, readBytes(fixture("empty.dat")));
    EXPECT_EQ(int32At(bytes, 112), 13);
    EXPECT_EQ(int32At(bytes, 24), 166);
    // Local time (UTC here) in whole seconds.
    const double created = doubleAt(bytes, 8);
    constexpr double rounding = 1e-8; // days; far below a second
    EXPECT_GE(created, before - rounding);
    EXPECT_LE(created, after + rounding);
    const double seconds = created * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
    EXPECT_TRUE(store::CurrentDatabaseFields().empty()) << "a created file is not left open";
}

TEST_F(FundFileBytes, ThreeSavedRowsAndASecondSaveNumberTheirRecordsOn)
{
    const std::string file = path("fund.dat");
    ASSERT_TRUE(store::CreateDatabase(file, fundFields()));
    saveThreeRows(file);
    Bytes bytes = readBytes(file);
    // 1052 + 3 * 166 = 1550. The second save has the same size because it replaces the rows.
    ASSERT_EQ(bytes.size(), 1550u);
    expectSameBesidesCreationTime(bytes, readBytes(fixture("three-rows.dat")));

    saveThreeRows(file);
    bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 1550u);
    expectSameBesidesCreationTime(bytes, readBytes(fixture("three-rows-ids-4-6.dat")));
    // The first record's id is 4, since the first save used 1 to 3; the header's next id, at byte
    // 20, is 7 after ids 4 to 6.
    EXPECT_EQ(int32At(bytes, 1052), 4);
    EXPECT_EQ(int32At(bytes, 20), 7);
}

TEST_F(FundFileBytes, FixtureReadsBackFieldByField)
{
    ASSERT_TRUE(store::OpenDatabase(fixture("three-rows.dat"), GBK("打开文件")));
    ASSERT_EQ(store::GetRecordCount(), 3);
    const std::vector<Row> rows = threeRows();
    for (const Row &row : rows)
    {
        EXPECT_EQ(store::ReadField(1), FieldValue(std::string("QDII")));
        EXPECT_EQ(store::ReadField(2), FieldValue(std::string("123456")));
        EXPECT_EQ(store::ReadField(3), FieldValue(GBK("偏股型")));
        EXPECT_EQ(store::ReadField(4), FieldValue(row.date)) << "a 14-byte date fills its field and reads whole";
        // Field 5 comes back as an int, so the expected amount is converted; a double would not
        // compare equal.
        EXPECT_EQ(store::ReadField(5), FieldValue(static_cast<int>(row.amount)));
        EXPECT_EQ(store::ReadField(9), FieldValue(row.nav));
        EXPECT_EQ(store::ReadField(12), FieldValue(row.totalResult));
        EXPECT_EQ(store::ReadField(13), FieldValue(row.remark));
        // After the third row this steps behind the last record, which still succeeds; only the
        // skip after the loop fails.
        ASSERT_TRUE(store::SkipRecords(1));
    }
    EXPECT_FALSE(store::SkipRecords(1));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AfterLastRecord);
}

TEST_F(FundFileBytes, ClearingTenRecordsKeepsTheHeaderAndTheNextId)
{
    const std::string file = path("ten.dat");
    ASSERT_TRUE(store::CreateDatabase(file, fundFields()));
    ASSERT_TRUE(store::OpenDatabase(file, "ten"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(store::AppendBlankRecord());
    ASSERT_EQ(store::GetRecordCount(), 10);
    ASSERT_TRUE(store::ClearDatabase());
    EXPECT_EQ(store::GetRecordCount(), 0);
    const Bytes bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 1052u);
    EXPECT_EQ(int32At(bytes, 16), 0);
    // The ten records had ids 1 to 10, so 11 is next even though the count is back to 0.
    EXPECT_EQ(int32At(bytes, 20), 11);
    // Record 0 is current again: an append lands there with the next id.
    ASSERT_TRUE(store::AppendBlankRecord());
    // Asking for the count is also an operation that brings a held record to the file, before its
    // id is read from the bytes.
    ASSERT_EQ(store::GetRecordCount(), 1);
    EXPECT_EQ(int32At(readBytes(file), 1052), 11);
}
