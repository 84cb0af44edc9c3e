#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "store/FundRecordFile.h"
#include "store/StoreFixture.h"

using namespace fundtest;
namespace fs = store::FileSystem;

namespace
{
    // Ids of users and groups that hold no file of this machine's; the kernel needs no names for them.
    constexpr uid_t Owner = 4242;
    constexpr gid_t Share = 4343;
    constexpr uid_t Member = 4545; // a member of Share, with a group of its own
    constexpr gid_t MembersOwnGroup = 4545;

    bool runningAsRoot()
    {
        return ::geteuid() == 0;
    }

    // A user of this process's own, so that what its saves leave in the system's temporary folder
    // is known to be this process's.
    uid_t userOfThisProcess()
    {
        return 100000 + static_cast<uid_t>(::getpid());
    }

    // Removes the in-place save's copies that the user's saves left in the system's temporary
    // folder, which a save uses whatever TMPDIR says; gives how many there were.
    int removeCopiesLeftBy(uid_t user)
    {
        int left = 0;
        for (const auto &entry : std::filesystem::directory_iterator(P_tmpdir))
        {
            struct stat st = {};
            if (entry.path().filename().string().starts_with(".fundsave-") && ::lstat(entry.path().c_str(), &st) == 0
                && st.st_uid == user)
            {
                std::filesystem::remove(entry.path());
                ++left;
            }
        }
        return left;
    }

    std::vector<store::FundRecordTexts> fundRows(int count)
    {
        std::vector<store::FundRecordTexts> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({GBK("2015年7月16日"), "10000", "1.5", "0.5", "9850", std::to_string(1 + i / 100.0),
                            "9800.75", "-199.25", "-199.25", "r" + std::to_string(i)});
        return rows;
    }

    store::FundSaveResult save(const std::string &file, int rows, bool createAnew = false)
    {
        const store::FundSaveProgress progress{[] {}, [] {}};
        return store::saveFundRecords(file, createAnew, fundFields(), {"QDII", "123456", GBK("偏股型")}, fundRows(rows),
                                      progress);
    }

    struct stat statOf(const std::string &path)
    {
        struct stat st = {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }

    int recordsIn(const std::string &path)
    {
        const auto image = parseFile(path);
        return image ? image->recordCount : -1;
    }

    // Runs fn in a child process, as the user given with these groups when the test runs as root,
    // and gives its exit code. What fn reports goes to stderr.
    int inChild(uid_t user, gid_t group, std::vector<gid_t> groups, const std::function<int()> &fn)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0)
        {
            if (runningAsRoot()
                && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
                ::_exit(100);
            const int code = fn();
            std::fflush(nullptr);
            ::_exit(code);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    class FundSave : public StoreTest
    {
    protected:
        std::filesystem::path folderParent() const override { return systemTemporaryFolder(); }

        void TearDown() override
        {
            if (!m_mounted.empty())
                ::umount(m_mounted.c_str());
            // A folder made read-only by a test must be removable again.
            ::chmod(m_folder.c_str(), 0700);
            StoreTest::TearDown();
        }

        std::string m_mounted;

        std::vector<std::string> folderEntries() const
        {
            std::vector<std::string> names;
            for (const auto &entry : std::filesystem::directory_iterator(m_folder))
                names.push_back(entry.path().filename().string());
            return names;
        }

        // fund.dat of two records, owned by Owner with the group Share, which may read and write it.
        std::string fundOfTheShareGroup()
        {
            const std::string file = path("fund.dat");
            EXPECT_TRUE(save(file, 2, true).saved);
            EXPECT_EQ(::chown(file.c_str(), Owner, Share), 0);
            EXPECT_EQ(::chmod(file.c_str(), 0660), 0);
            return file;
        }

        // fund.dat of two records, owned by the user given (as root), in a folder that refuses
        // new files to that user; the saves of the test run as that user.
        std::string fundInAFolderThatRefusesNewFiles(uid_t user)
        {
            const std::string file = path("fund.dat");
            EXPECT_TRUE(save(file, 2, true).saved);
            if (runningAsRoot())
            {
                EXPECT_EQ(::chown(file.c_str(), user, user), 0);
                EXPECT_EQ(::chmod(m_folder.c_str(), 0755), 0);
            }
            else
            {
                EXPECT_EQ(::chmod(m_folder.c_str(), 0555), 0);
            }
            return file;
        }
    };
}

TEST_F(FundSave, AsRootTheOwnerTheGroupAndTheBitsStay)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "changing a file's owner needs root";
    const std::string file = fundOfTheShareGroup();
    for (const bool createAnew : {false, true})
    {
        SCOPED_TRACE(createAnew ? "created anew" : "into the fund file");
        ASSERT_TRUE(save(file, 3, createAnew).saved);
        const struct stat st = statOf(file);
        EXPECT_EQ(st.st_uid, Owner);
        EXPECT_EQ(st.st_gid, Share);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(recordsIn(file), 3);
    }
}

TEST_F(FundSave, AMemberOfTheFilesGroupKeepsTheGroup)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "saving as another user needs root";
    const std::string file = fundOfTheShareGroup();
    ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    const int code = inChild(Member, MembersOwnGroup, {MembersOwnGroup, Share},
                             [&] { return save(file, 5).saved ? 0 : 1; });
    ASSERT_EQ(code, 0);
    const struct stat st = statOf(file);
    // The system lets the member give the file its group, not its owner.
    EXPECT_EQ(st.st_uid, Member);
    EXPECT_EQ(st.st_gid, Share);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(recordsIn(file), 5);
}

// The folder takes no new file, so the save writes into the fund file itself.
TEST_F(FundSave, IntoAWritableFileInAFolderThatRefusesNewFiles)
{
    const std::string file = fundInAFolderThatRefusesNewFiles(Member);
    const ino_t inode = statOf(file).st_ino;
    for (const int rows : {40, 1, 0})
    {
        SCOPED_TRACE(rows);
        const int code = inChild(Member, Member, {Member}, [&] {
            const store::FundSaveResult result = save(file, rows);
            if (!result.saved)
                std::fprintf(stderr, "not saved: %s\n", std::strerror(result.failure.systemError));
            return result.saved ? 0 : 1;
        });
        ASSERT_EQ(code, 0);
        EXPECT_EQ(statOf(file).st_ino, inode) << "the file was replaced, not written in place";
        const auto image = parseFile(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->recordCount, rows);
        EXPECT_EQ(image->fileSize, std::size_t(FundRecordsOffset + rows * FundRecordSize));
    }
    EXPECT_EQ(parseFile(file)->nextId, 1 + 2 + 40 + 1) << "the record ids carry on";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"fund.dat"});
}

// The new length is reserved before any old byte changes: a disk too small fails first.
TEST_F(FundSave, InPlaceAFullDiskLeavesTheFundFileAsItWas)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "a small file system to fill up needs root to mount it";
    const std::string disk = path("small");
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    m_mounted = disk;
    const std::string file = disk + "/fund.dat";
    ASSERT_TRUE(save(file, 2, true).saved);
    ASSERT_EQ(::chown(file.c_str(), Member, Member), 0);
    const Bytes old = readBytes(file);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(1024, 'f');
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }
    const int code = inChild(Member, Member, {Member}, [&] {
        const store::FundSaveResult result = save(file, 600);
        if (result.saved)
            return 1;
        std::fprintf(stderr, "not saved: %s\n", std::strerror(result.failure.systemError));
        return result.failure.systemError == ENOSPC ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "1: saved; 3: another reason";
    EXPECT_EQ(readBytes(file), old);
}

// Every system call of an in-place save failing in turn: the save says so, and until it begins
// to write into the fund file, the fund file is as it was.
TEST_F(FundSave, InPlaceEveryFailureIsToldAndNoneBeforeTheWritesTouchesTheFile)
{
    const uid_t user = runningAsRoot() ? userOfThisProcess() : ::geteuid();
    const std::string file = fundInAFolderThatRefusesNewFiles(user);
    const int code = inChild(user, user, {user}, [&] {
        const Bytes old = readBytes(file);
        fs::resetFaults();
        if (!save(file, 4).saved)
            return 2;
        const Bytes complete = readBytes(file);
        const long total = fs::callCount();
        int wrong = 0;
        for (long n = 1; n <= total; ++n)
        {
            writeBytes(file, old);
            fs::resetFaults();
            fs::failCall(fs::Call::Any, n, EIO);
            const store::FundSaveResult result = save(file, 4);
            const long writesBefore = fs::callCount(fs::Call::Allocate);
            fs::resetFaults();
            const Bytes now = readBytes(file);
            const bool saved = result.saved && now == complete;
            const bool told = !result.saved && (result.failure.systemError != 0 || result.failure.databaseError != 0);
            const bool failedUntouched = told && now == old;
            // A failure once the writes have begun may leave part of them; it is still told.
            const bool failedWhileWriting = told && writesBefore > 0;
            if (!saved && !failedUntouched && !failedWhileWriting)
            {
                std::fprintf(stderr, "call %ld of %ld: saved %d, reason %d\n", n, total, result.saved,
                             result.failure.systemError);
                ++wrong;
            }
        }
        return wrong == 0 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"fund.dat"});
    // Only the copy whose removal was the failed call stays. Without root the user is shared with
    // other runs, whose copies are not this test's to remove.
    if (runningAsRoot())
    {
        EXPECT_LE(removeCopiesLeftBy(user), 1);
    }
}

// A fund file that may be read but not written is not replaced, though the folder would allow it.
TEST_F(FundSave, AFileThatMayNotBeWrittenIsNotReplaced)
{
    const std::string file = path("fund.dat");
    ASSERT_TRUE(save(file, 2, true).saved);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const Bytes old = readBytes(file);
    if (runningAsRoot())
    {
        ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    }
    for (const bool createAnew : {false, true})
    {
        SCOPED_TRACE(createAnew ? "created anew" : "into the fund file");
        const int code = inChild(Member, Member, {Member}, [&] {
            const store::FundSaveResult result = save(file, 5, createAnew);
            return !result.saved && result.failure.systemError == EACCES ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(statOf(file).st_mode & 07777, 0444u);
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"fund.dat"});
}
