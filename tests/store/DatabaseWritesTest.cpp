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

TEST_F(DatabaseWrites, ARowOfFieldWritesReachesTheFileInOneWrite)
{
    writeRow(1);
    store::FileSystem::resetFaults();
    writeRow(2);
    // The previous row's bytes, then the header's count and next id.
    EXPECT_EQ(store::FileSystem::callCount(Call::Write), 2);
    EXPECT_EQ(store::FileSystem::callCount(), 2);
}

TEST_F(DatabaseWrites, HeldRecordIsSeenByReadsAndByALaterOpen)
{
    writeRow(1);
    EXPECT_EQ(store::ReadField(4), FieldValue(std::string("row1")));
    EXPECT_EQ(store::ReadField(6), FieldValue(1.6));
    ASSERT_TRUE(store::CloseDatabase());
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
    ASSERT_TRUE(store::SkipRecords(1));
    const Bytes file = readBytes(path("fund.dat"));
    EXPECT_EQ(std::string(file.begin() + 1052 + 146, file.begin() + 1052 + 153), "changed");
    EXPECT_EQ(store::ReadField(13), FieldValue(std::string("remark")));
}

TEST_F(DatabaseWrites, FailedHeldWriteIsReportedByTheOperationThatMakesIt)
{
    writeRow(1);
    store::FileSystem::failCall(Call::Write, 1, ENOSPC);
    EXPECT_FALSE(store::AppendBlankRecord());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::DiskFull);

    writeRow(2);
    store::FileSystem::failCall(Call::Write, 1, EIO);
    EXPECT_FALSE(store::CloseDatabase());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::HardwareFault);
    EXPECT_TRUE(store::CurrentDatabaseFields().empty()) << "closed all the same";

    ASSERT_TRUE(store::OpenDatabase(path("fund.dat"), "fund"));
    writeRow(3);
    store::FileSystem::failCall(Call::Write, 1, ENOSPC);
    EXPECT_FALSE(store::CloseAllDatabases());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::DiskFull);
    EXPECT_TRUE(store::CloseAllDatabases());
}

TEST_F(DatabaseWrites, SystemFailuresGiveTheirCodes)
{
    store::FileSystem::failCall(Call::Read, 1, EIO);
    EXPECT_EQ(store::GetRecordCount(), 0);
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::RecordCountFailed);

    store::FileSystem::failCall(Call::Truncate, 1, EIO);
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
    } opens[] = {{ENOENT, DatabaseError::FileNotFound}, {ENOTDIR, DatabaseError::BadPath}, {EMFILE, DatabaseError::TooManyOpenFiles}, {EACCES, DatabaseError::AccessDenied}, {EROFS, DatabaseError::AccessDenied}, {EBUSY, DatabaseError::SharingViolation}, {ENOMEM, DatabaseError::OutOfMemory}, {EINVAL, DatabaseError::Unknown}};
    for (const auto &c : opens)
    {
        // Every open fails, so also the one for reading that follows a refused open for writing.
        store::FileSystem::failCall(Call::Open, 1, c.error, true);
        EXPECT_FALSE(store::OpenDatabase(path("fund.dat"), "fund"));
        EXPECT_EQ(store::LastDatabaseError(), c.code) << c.error;
    }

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
    EXPECT_FALSE(store::AppendBlankRecord());
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
    EXPECT_EQ(store::ReadField(1), FieldValue(std::string("row1"))) << "its bytes are still in the file";
    EXPECT_EQ(store::ReadField(13), FieldValue(std::string()));
    EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
}
