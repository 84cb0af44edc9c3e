/*
 * Checks that a database file which refuses writing is opened for reading instead, and that
 * nothing done afterwards changes its bytes. One test gets the refusal from failCall with chosen
 * errno values, the other from real permission bits under another effective user. Both hand the
 * open database to expectTwoRecordsThatCannotBeWritten, which walks through the records, tries to
 * write, append and clear, and closes the database.
 */
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "store/DatabaseError.h"
#include "store/StoreFixture.h"

using namespace fundtest;
namespace DatabaseError = store::DatabaseError;
using store::FieldValue;
using store::FileSystem::Call;

namespace
{
    class DatabaseReadOnly : public StoreTest
    {
    protected:
        // The test with mode 0444 opens the file as another user, who needs search permission on
        // every folder above it.
        std::filesystem::path folderParent() const override { return systemTemporaryFolder(); }

        // The file, opened for reading only, holds the 2 whole records of count5-holds-2.5.dat: a
        // count of 5 over two and a half records, repaired in memory. Nothing can be written into it.
        static void expectTwoRecordsThatCannotBeWritten()
        {
            EXPECT_EQ(store::GetRecordCount(), 2);
            ASSERT_TRUE(store::GoToFirstRecord());
            EXPECT_EQ(store::ReadField(4), FieldValue(GBK("2015年7月16日")));
            EXPECT_EQ(store::ReadField(5), FieldValue(10000));
            ASSERT_TRUE(store::SkipRecords(1));
            EXPECT_EQ(store::ReadField(4), FieldValue(GBK("2015年7月17日")));
            ASSERT_TRUE(store::SkipRecords(1));
            EXPECT_EQ(store::ReadField(4), FieldValue(std::string())) << "the half record is no record";
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::BeyondEnd);
            EXPECT_FALSE(store::SkipRecords(1));
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AfterLastRecord);

            ASSERT_TRUE(store::GoToFirstRecord());
            EXPECT_FALSE(store::WriteField(13, std::string("changed")));
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AccessDenied);
            EXPECT_FALSE(store::WriteField(5, 1.0));
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AccessDenied);
            EXPECT_FALSE(store::AppendBlankRecord());
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AccessDenied);
            EXPECT_FALSE(store::ClearDatabase());
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::AccessDenied);
            // The refused append and clear leave the count at 2 and the first record current.
            EXPECT_EQ(store::GetRecordCount(), 2);
            EXPECT_EQ(store::ReadField(13), FieldValue(std::string()));
            EXPECT_TRUE(store::CloseDatabase());
        }
    };

    // The effective user switched away from root for a while, so that permission bits hold.
    class AsAnotherUserThanRoot
    {
    public:
        // For a process that is not root the && stops before seteuid, and the destructor has
        // nothing to undo.
        AsAnotherUserThanRoot()
            : m_switched(::geteuid() == 0 && ::seteuid(nobody) == 0)
        {
        }
        ~AsAnotherUserThanRoot()
        {
            // seteuid changed the effective id alone, which keeps the way back to 0 open. If the
            // return fails, the process ends, as the remaining tests would otherwise run as the
            // wrong user.
            if (m_switched && ::seteuid(0) != 0)
                std::abort();
        }
        // A copy's destructor would switch back to root while the original is still in use.
        AsAnotherUserThanRoot(const AsAnotherUserThanRoot &) = delete;
        AsAnotherUserThanRoot &operator=(const AsAnotherUserThanRoot &) = delete;

        // Asks for the effective user itself and not for m_switched, so it is also true when an
        // ordinary user started the tests.
        bool holds() const { return ::geteuid() != 0; }

    private:
        static constexpr uid_t nobody = 65534;
        bool m_switched;
    };
}

TEST_F(DatabaseReadOnly, AFileThatRefusesWritingOpensForReadingAndStaysAsItIs)
{
    // EACCES, EPERM and EROFS say that writing is refused and lead to a second open for reading.
    // EBUSY and EIO are reported after the first.
    const struct
    {
        int error;
        bool opens;
    } cases[] = {{EACCES, true}, {EPERM, true}, {EROFS, true}, {EBUSY, false}, {EIO, false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.error);
        const std::string file = copyOf("count5-holds-2.5.dat");
        const Bytes before = readBytes(file);
        // The counts start at zero after the copy is made, so the opens counted below are those of
        // OpenDatabase.
        store::FileSystem::resetFaults();
        store::FileSystem::failCall(Call::Open, 1, c.error);
        if (c.opens)
        {
            ASSERT_TRUE(store::OpenDatabase(file, "f")) << store::LastDatabaseError();
            EXPECT_EQ(store::FileSystem::callCount(Call::Open), 2) << "for writing, then for reading";
            EXPECT_EQ(store::FileSystem::callCount(Call::Write) + store::FileSystem::callCount(Call::Truncate), 0);
            expectTwoRecordsThatCannotBeWritten();
        }
        else
        {
            EXPECT_FALSE(store::OpenDatabase(file, "f"));
            EXPECT_EQ(store::LastDatabaseError(), DatabaseError::fromErrno(c.error));
            EXPECT_EQ(store::FileSystem::callCount(Call::Open), 1) << "not tried again for reading";
        }
        EXPECT_EQ(readBytes(file), before);
    }
}

TEST_F(DatabaseReadOnly, AFileOfMode0444OpensForReading)
{
    const std::string file = copyOf("count5-holds-2.5.dat");
    const Bytes before = readBytes(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    // Declared outside the block so that it can be asserted after the switch back.
    bool opened = false;
    {
        const AsAnotherUserThanRoot user;
        if (!user.holds())
            GTEST_SKIP() << "run as root, which may write any file, and the user could not be switched";
        // AT_EACCESS makes the check use the effective user; without it the real user would be
        // asked, who is still root after a switch.
        if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
            GTEST_SKIP() << "the test's folder cannot be reached as another user";
        std::vector<store::FieldInf> fields;
        EXPECT_TRUE(store::InspectDatabase(file, fields));
        opened = store::OpenDatabase(file, "f");
        EXPECT_EQ(store::LastDatabaseError(), DatabaseError::None);
    }
    ASSERT_TRUE(opened);
    // The process may be root again here, yet writing must still fail: what a descriptor allows is
    // fixed when the file is opened.
    expectTwoRecordsThatCannotBeWritten();
    EXPECT_EQ(readBytes(file), before);
}
