/*
 * Checks the layer of system calls beneath the store: counting calls by kind, making a chosen call
 * fail, and the helpers that copy, rename, sync and remove files or follow links. The database
 * tests build on failCall, callCount and resetFaults, so a change in their meaning shows here
 * first. Failures come back as -1, false or an empty path with the cause in errno, which has to be
 * checked before another call can change it.
 */
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "store/StoreFixture.h"

using namespace fundtest;
namespace fs = store::FileSystem;
using fs::Call;

namespace
{
    class FileSystemSeam : public StoreTest
    {
    };
}

TEST_F(FileSystemSeam, NthCallOfAKindFailsOnceOrFromThenOn)
{
    const int fd = fs::openFile(path("f"), O_RDWR | O_CREAT);
    ASSERT_GE(fd, 0);
    // The number counts calls of this kind from here on: the write of "a" is the first, the write
    // of "b" the second.
    fs::failCall(Call::Write, 2, ENOSPC);
    EXPECT_EQ(fs::writeAt(fd, "a", 1, 0), 1);
    EXPECT_EQ(fs::readAt(fd, nullptr, 0, 0), 0) << "other kinds do not count";
    // Cleared so that the ENOSPC checked below can only come from the failing write.
    errno = 0;
    EXPECT_EQ(fs::writeAt(fd, "b", 1, 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(fs::writeAt(fd, "c", 1, 1), 1) << "once";
    EXPECT_EQ(fs::fileLength(fd), 2) << "the failed call did not reach the file";

    fs::failCall(Call::Any, 1, EIO, true);
    EXPECT_EQ(fs::readAt(fd, nullptr, 0, 0), -1);
    EXPECT_EQ(fs::syncFile(fd), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(fs::closeFile(fd), -1);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "a failing close still releases the descriptor";
    fs::resetFaults();
    EXPECT_EQ(fs::callCount(), 0);
}

TEST_F(FileSystemSeam, CountsEveryCallByKind)
{
    fs::resetFaults();
    ASSERT_TRUE(store::CreateDatabase(path("fund.dat"), fundFields()));
    EXPECT_EQ(fs::callCount(Call::Open), 1);
    // The header and the field entries go out in a single write. The sum below leaves no room for
    // other kinds of calls, such as a sync.
    EXPECT_EQ(fs::callCount(Call::Write), 1);
    EXPECT_EQ(fs::callCount(Call::Close), 1);
    EXPECT_EQ(fs::callCount(),
              fs::callCount(Call::Open) + fs::callCount(Call::Write) + fs::callCount(Call::Close)
                  + fs::callCount(Call::CurrentDirectory));
}

TEST_F(FileSystemSeam, CopyKeepsBytesAndPermissionBits)
{
    const Bytes content = readBytes(fixture("three-rows.dat"));
    writeBytes(path("from"), content);
    ASSERT_EQ(chmod(path("from").c_str(), 0604), 0);
    // With a mask of 077 a file created with mode 0604 would get 0600, so the copy has to set the
    // bits afterwards. The mask belongs to the whole process and is put back before the assertion,
    // which may leave the test.
    const mode_t mask = umask(077);
    const bool copied = fs::copyFile(path("from"), path("to"));
    umask(mask);
    ASSERT_TRUE(copied);
    EXPECT_EQ(readBytes(path("to")), content);
    EXPECT_EQ(fs::permissionBits(path("to")), 0604);

    writeBytes(path("to"), Bytes(5000, 'x'));
    ASSERT_TRUE(fs::copyFile(path("from"), path("to"))) << "replaces a longer file";
    EXPECT_EQ(readBytes(path("to")), content);
}

TEST_F(FileSystemSeam, FailedCopyRemovesTheTargetAndTellsTheCause)
{
    // The content must need at least two reads and two writes; otherwise the failures set for a
    // second call would not happen and the copy would succeed.
    writeBytes(path("from"), Bytes(200000, 'y'));
    const struct
    {
        Call kind;
        long n;
    } failures[] = {{Call::Write, 2}, {Call::Read, 2}, {Call::Sync, 1}, {Call::Chmod, 1}, {Call::Close, 1}};
    for (const auto &f : failures)
    {
        fs::failCall(f.kind, f.n, EIO);
        errno = 0;
        EXPECT_FALSE(fs::copyFile(path("from"), path("to")));
        // Removing the target can change errno too, so the copy has to carry the first cause past
        // its own cleanup.
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(fs::permissionBits(path("to")), -1) << "removed";
        fs::resetFaults();
    }
    EXPECT_FALSE(fs::copyFile(path("missing"), path("to")));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileSystemSeam, SyncRenameRemoveAndFolders)
{
    writeBytes(path("a"), Bytes(10, 'a'));
    EXPECT_TRUE(fs::syncPath(path("a")));
    EXPECT_TRUE(fs::syncFolder(path("a")));
    EXPECT_TRUE(fs::renameFile(path("a"), path("b")));
    EXPECT_EQ(readBytes(path("b")).size(), 10u);
    fs::failCall(Call::Sync, 1, EIO);
    EXPECT_FALSE(fs::syncFolder(path("b")));
    fs::failCall(Call::Rename, 1, EXDEV);
    // The failed rename leaves b in place, so the first removal below succeeds and the second
    // finds nothing.
    EXPECT_FALSE(fs::renameFile(path("b"), path("c")));
    EXPECT_EQ(errno, EXDEV);
    EXPECT_TRUE(fs::removeFile(path("b")));
    EXPECT_FALSE(fs::removeFile(path("b")));
    EXPECT_EQ(errno, ENOENT);

    EXPECT_EQ(fs::folderOf("/a/b/c.dat"), "/a/b");
    EXPECT_EQ(fs::folderOf("/c.dat"), "/");
    EXPECT_EQ(fs::folderOf("c.dat"), ".");
}

TEST_F(FileSystemSeam, FollowLinksFindsTheFileALinkPointsTo)
{
    ASSERT_EQ(::symlink("f", path("one").c_str()), 0);
    ASSERT_EQ(::symlink(path("one").c_str(), path("two").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/g", path("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop", path("loop").c_str()), 0);
    struct Case
    {
        std::string name, file;
    };
    const Case cases[] = {
        {"f", path("f")},   // not there: itself
        {"one", path("f")}, // relative to the link's folder
        {"two", path("f")}, // absolute, then relative
        {"dangling", path("nowhere/g")},
    };
    // A missing target is no error: dangling gives the path it points to, although the folder
    // nowhere does not exist.
    for (const Case &c : cases)
        EXPECT_EQ(fs::followLinks(path(c.name)), c.file) << c.name;
    errno = 0;
    EXPECT_EQ(fs::followLinks(path("loop")), "");
    EXPECT_EQ(errno, ELOOP);

    // Following two takes two link reads, first two itself and then one. When the second fails,
    // the path found so far must not be returned.
    fs::failCall(Call::ReadLink, 2, EIO);
    EXPECT_EQ(fs::followLinks(path("two")), "");
    EXPECT_EQ(errno, EIO);
}
