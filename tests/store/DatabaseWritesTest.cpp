/*
 * Checks when appended records and field writes reach the file, in which order, and which
 * operation reports a failure of the system. Appends and field writes gather in memory until a
 * block is full or another operation needs the file, so an error can show up in a later call than
 * the one that supplied the value. The tests fill records with writeRow, make a chosen system call
 * fail with failCall, and count calls since the latest resetFaults with callCount.
 */
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "store/DatabaseError.h"
#include "store/StoreFixture.h"

using namespace fundtest;
namespace DatabaseError = store::DatabaseError;
using store::FieldValue;
using store::FileSystem::Call;

namespace
{
    class DatabaseWrites : public OpenFundDatabaseTest
    {
    protected:
        // Numeric field f gets id + f / 10: in row 1, field 6 holds 1.6 and field 12 holds 2.2,
        // while the integer field 5 cuts 1.5 to 1. An assertion that fails here leaves only this
        // method, and the calling test goes on.
        void writeRow(int id)
        {
            ASSERT_TRUE(store::AppendBlankRecord());
            for (int f = 1; f <= 4; ++f)
                ASSERT_TRUE(store::WriteField(f, "row" + std::to_string(id)));
            ASSERT_TRUE(store::WriteField(13, std::string("remark")));
            for (int f = 5; f <= 12; ++f)
                ASSERT_TRUE(store::WriteField(f, id + f / 10.0));
        }
    };
}

TEST_F(DatabaseWrites, AppendedRowsReachTheFileInBlocksWithTheirCountAfterThem)
{
    writeRow(1);
    // An append may ask the system for the file's length, so the first one is made before the
    // counting begins.
    store::FileSystem::resetFaults();
    for (int id = 2; id <= 4; ++id)
        writeRow(id);
    EXPECT_EQ(store::FileSystem::callCount(), 0) << "appends and field writes gather";
    EXPECT_EQ(store::GetRecordCount(), 4);
    // The rows' bytes, then the header's count and next id.
    EXPECT_EQ(store::FileSystem::callCount(Call::Write), 2);
    EXPECT_EQ(store::FileSystem::callCount(), 2);
    Bytes file = readBytes(path("fund.dat"));
    EXPECT_EQ(file.size(), 1052u + 4 * 166);
    // Offset 16 of the header holds the record count, offset 20 the id that the next record will
    // get.
    EXPECT_EQ(int32At(file, 16), 4);
    EXPECT_EQ(int32At(file, 20), 5);

    constexpr int rows = 1000;
    store::FileSystem::resetFaults();
    for (int id = 5; id < 5 + rows; ++id)
        writeRow(id);
    EXPECT_EQ(store::GetRecordCount(), 4 + rows);
    // 1000 / 50 = 20, so the 1000 rows may take at most 19 writes, those of the header included.
    EXPECT_LT(store::FileSystem::callCount(Call::Write), rows / 50) << "many rows in each write";
    file = readBytes(path("fund.dat"));
    EXPECT_EQ(file.size(), 1052u + (4 + rows) * 166);
    EXPECT_EQ(int32At(file, 16), 4 + rows);
    // Records are counted from 0 here: 3 + 1000 = 1003 is the last one, and its first 4 bytes hold
    // the id 1004.
    EXPECT_EQ(int32At(file, 1052 + 166 * (3 + rows)), 4 + rows) << "the last record's id";

    // A failed write of the rows leaves the header's count as it was: it never counts rows before they are there.
    writeRow(5 + rows);
    writeRow(6 + rows);
    store::FileSystem::failCall(Call::Write, 1, ENOSPC);
    // The move must first write the two held rows, and that write fails. The rows are given up:
    // the count afterwards is 1004 and not 1006.
    EXPECT_FALSE(store::GoToFirstRecord());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::DiskFull);
    EXPECT_EQ(readBytes(path("fund.dat")), file);
    EXPECT_EQ(store::GetRecordCount(), 4 + rows) << "the count the file holds";
}

TEST_F(DatabaseWrites, HeldRecordIsSeenByReadsAndByALaterOpen)
{
    writeRow(1);
    EXPECT_EQ(store::ReadField(4), FieldValue(std::string("row1")));
    EXPECT_EQ(store::ReadField(6), FieldValue(1.6));
    ASSERT_TRUE(store::CloseDatabase());
    // The open makes the first record current, so the reads below need no GoToFirstRecord.
    ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "again"));
    EXPECT_EQ(store::GetRecordCount(), 1);
    EXPECT_EQ(store::ReadField(4), FieldValue(std::string("row1")));
    EXPECT_EQ(store::ReadField(12), FieldValue(2.2));
}

TEST_F(DatabaseWrites, WritesIntoAnOpenedRecordReachTheFileBeforeTheNextOperation)
{
    writeRow(1);
    writeRow(2);
    ASSERT_TRUE(store::GoToFirstRecord());
    ASSERT_TRUE(store::WriteField(13, std::string("changed")));
    // The move writes the changed record. Its field 13 begins at offset 146, and "changed" takes
    // the 7 bytes up to 153.
    ASSERT_TRUE(store::SkipRecords(1));
    const Bytes file = readBytes(path("fund.dat"));
    EXPECT_EQ(std::string(file.begin() + 1052 + 146, file.begin() + 1052 + 153), "changed");
    EXPECT_EQ(store::ReadField(13), FieldValue(std::string("remark")));
}

TEST_F(DatabaseWrites, FailedHeldWriteIsReportedByTheOperationThatMakesIt)
{
    writeRow(1);
    store::FileSystem::failCall(Call::Write, 1, ENOSPC);
    // A skip by 0 goes nowhere but still has to write the held record.
    EXPECT_FALSE(store::SkipRecords(0));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::DiskFull);
    EXPECT_EQ(store::GetRecordCount(), 0) << "nothing reached the file";

    // Appends gather until their block is full; the append that begins the next block writes it.
    store::FileSystem::failCall(Call::Write, 1, ENOSPC, true);
    int appended = 0;
    // The limit of 10000 ends the loop should no append fail.
    while (appended < 10000 && store::AppendBlankRecord())
        ++appended;
    EXPECT_GT(appended, 1);
    EXPECT_LT(appended, 10000);
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::DiskFull);
    store::FileSystem::resetFaults();
    // None of the gathered records is counted, although their appends returned true.
    EXPECT_EQ(store::GetRecordCount(), 0);

    writeRow(2);
    store::FileSystem::failCall(Call::Write, 1, EIO);
    // The close has to write the held record. It returns false but still leaves no current
    // database, which is why the file is opened again before the next row.
    EXPECT_FALSE(store::CloseDatabase());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::HardwareFault);
    EXPECT_TRUE(store::CurrentDatabaseFields().empty()) << "closed all the same";

    ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
    writeRow(3);
    store::FileSystem::failCall(Call::Write, 1, ENOSPC);
    EXPECT_FALSE(store::CloseAllDatabases());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::DiskFull);
    // The failure is reported once; a second call succeeds.
    EXPECT_TRUE(store::CloseAllDatabases());
}

TEST_F(DatabaseWrites, SystemFailuresGiveTheirCodes)
{
    // The count is read with the header at the open, and kept while the file is open.
    writeRow(1);
    ASSERT_TRUE(store::CloseDatabase());
    store::FileSystem::failCall(Call::Read, 1, EIO);
    EXPECT_FALSE(store::OpenDatabase(path("fund.dat"), "fund"));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::HardwareFault);
    ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
    store::FileSystem::resetFaults();
    EXPECT_EQ(store::GetRecordCount(), 1);
    EXPECT_EQ(store::FileSystem::callCount(), 0);
    // A failed read gives the empty value, which must not be kept as the record's content, or the
    // second read would return it again.
    store::FileSystem::failCall(Call::Read, 1, EIO);
    EXPECT_EQ(store::ReadField(4), FieldValue(std::string()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::HardwareFault);
    EXPECT_EQ(store::ReadField(4), FieldValue(std::string("row1"))) << "read again";

    store::FileSystem::failCall(Call::Truncate, 1, EIO);
    // The count read further down is 0 and not 1, so a failed truncate does not bring the old
    // record back.
    EXPECT_FALSE(store::ClearDatabase());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::HardwareFault);

    store::FileSystem::failCall(Call::Stat, 1, EIO);
    EXPECT_FALSE(store::AppendBlankRecord());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::HardwareFault);
    EXPECT_EQ(store::GetRecordCount(), 0) << "nothing appended";

    ASSERT_TRUE(store::CloseAllDatabases());
    const struct
    {
        int error;
        int code;
    } opens[] = {{ENOENT, DatabaseError::FileNotFound},     {ENOTDIR, DatabaseError::BadPath},
                 {EMFILE, DatabaseError::TooManyOpenFiles}, {EACCES, DatabaseError::AccessDenied},
                 {EROFS, DatabaseError::AccessDenied},      {EBUSY, DatabaseError::SharingViolation},
                 {ENOMEM, DatabaseError::OutOfMemory},      {EINVAL, DatabaseError::Unknown}};
    for (const auto &c : opens)
    {
        // Every open fails, so also the one for reading that follows a refused open for writing.
        store::FileSystem::failCall(Call::Open, 1, c.error, true);
        EXPECT_FALSE(store::OpenDatabase(path("fund.dat"), "fund"));
        EXPECT_EQ(store::LastDatabaseError(), c.code) << c.error;
    }

    // A new failCall replaces the one before it: were the lasting failure of Open from the loop
    // still set, the creation would stop at the open. A failed write gives CreateFailed and not
    // DiskFull, while a failed open below keeps the code of its errno.
    store::FileSystem::failCall(Call::Write, 1, ENOSPC);
    EXPECT_FALSE(store::CreateDatabase(path("new.dat"), fundFields()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::CreateFailed);
    store::FileSystem::failCall(Call::Open, 1, EACCES);
    EXPECT_FALSE(store::CreateDatabase(path("new.dat"), fundFields()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AccessDenied);
}

TEST_F(DatabaseWrites, AppendFailsWhenTheFileEndsBeforeTheNewRecord)
{
    writeRow(1);
    ASSERT_TRUE(store::CloseDatabase());
    Bytes bytes = readBytes(path("fund.dat"));
    putInt32(bytes, 16, 1);
    bytes.resize(1052 + 166);
    writeBytes(path("fund.dat"), bytes);
    ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
    // Another program shortens the file behind the facility's back.
    ASSERT_EQ(truncate(path("fund.dat").c_str(), 1100), 0);
    // The new record would begin at 1052 + 166 = 1218, behind the file's end at 1100. The failed
    // append leaves record 1 current, of which 1100 - 1052 = 48 bytes remain: field 1 lies within
    // them, field 13 at offset 146 does not.
    EXPECT_FALSE(store::AppendBlankRecord());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
    EXPECT_EQ(store::ReadField(1), FieldValue(std::string("row1"))) << "its bytes are still in the file";
    EXPECT_EQ(store::ReadField(13), FieldValue(std::string()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
}

TEST_F(DatabaseWrites, RecordsAreReadManyAtATime)
{
    constexpr int rows = 1000;
    for (int id = 1; id <= rows; ++id)
        writeRow(id);
    ASSERT_TRUE(store::CloseDatabase());
    ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
    // Counting starts after the open, so that the open's own reads do not use up the bound of 1000
    // / 50 = 20.
    store::FileSystem::resetFaults();
    ASSERT_TRUE(store::GoToFirstRecord());
    ASSERT_EQ(store::GetRecordCount(), rows);
    for (int id = 1; id <= rows; ++id)
    {
        EXPECT_EQ(store::ReadField(4), FieldValue("row" + std::to_string(id)));
        // writeRow gave field 12 the value id + 12 / 10.0, hence id + 1.2.
        EXPECT_EQ(store::ReadField(12), FieldValue(id + 1.2));
        for (int f = 5; f <= 11; ++f)
            store::ReadField(f);
        // From the last record this step still succeeds and stops behind it, so the assertion
        // holds in the last round too.
        ASSERT_TRUE(store::SkipRecords(1));
    }
    EXPECT_EQ(store::ReadField(4), FieldValue(std::string())) << "past the last record";
    EXPECT_LT(store::FileSystem::callCount(Call::Read), rows / 50);
    // The total equals the reads, so walking through the records may neither write nor ask for the
    // file's length.
    EXPECT_EQ(store::FileSystem::callCount(), store::FileSystem::callCount(Call::Read));
}
