#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Every system call that the fund file code makes (the database facility and the atomic save) goes
// through the one table behind these functions, so that a test can make the N-th call fail.
// Paths are the platform's names (UTF-8 here), not GBK texts.
// Each call behaves as its POSIX namesake: -1 (or false) with errno set on failure.
// EINTR is retried inside; a call retried that way counts once.
namespace store::FileSystem
{
    enum class Call
    {
        Any,
        Open,
        Close,
        Read,
        Write,
        Truncate,
        Stat,
        Sync,
        Rename,
        Unlink,
        Chmod,
        Chown,
        Allocate,
        ReadLink,
        CurrentDirectory
    };

    // The table's calls.
    int openFile(const std::string &path, int flags, mode_t mode = 0666);
    int closeFile(int fd);
    ssize_t readAt(int fd, void *buffer, size_t size, off_t offset);
    ssize_t writeAt(int fd, const void *buffer, size_t size, off_t offset);
    int truncateFile(int fd, off_t length);
    int statFile(int fd, struct stat *result);
    int statPath(const std::string &path, struct stat *result);
    int syncFile(int fd);
    int renamePath(const std::string &from, const std::string &to);
    int unlinkPath(const std::string &path);
    int chmodFile(int fd, mode_t mode);
    int chownFile(int fd, uid_t owner, gid_t group);
    // Reserves the blocks of offset to offset + length, as posix_fallocate, but -1 with errno set.
    int allocateFile(int fd, off_t offset, off_t length);
    // The target of a symbolic link; empty with errno set on failure (EINVAL: not a link).
    std::string readLink(const std::string &path);
    // The current directory; empty with errno set on failure.
    std::string currentDirectory();

    // Helpers over the table.
    // Reads until size bytes or the end of the file; the count read, or -1.
    ssize_t readFully(int fd, void *buffer, size_t size, off_t offset);
    // Writes all size bytes (short writes continued); false on failure.
    bool writeFully(int fd, const void *buffer, size_t size, off_t offset);
    // The file's length, or -1.
    off_t fileLength(int fd);
    // Copies the bytes of in from begin to end into out at the same offsets; false with EIO when in
    // ends before end.
    bool copyRange(int in, int out, off_t begin, off_t end);
    // Copies from into to (created or replaced), gives to the permission bits of from and syncs it.
    // On failure to is removed and errno tells the first cause.
    bool copyFile(const std::string &from, const std::string &to);
    // Opens the file read-only, syncs it and closes it.
    bool syncPath(const std::string &path);
    // Syncs the folder that holds path (the folder of a file name, "." for a bare name).
    bool syncFolder(const std::string &path);
    bool renameFile(const std::string &from, const std::string &to);
    bool removeFile(const std::string &path);
    // The permission bits (07777) of an existing file, or -1.
    int permissionBits(const std::string &path);
    // The file that path names once every symbolic link of its last part is followed: path itself
    // when that is no link or not there; a dangling link gives the file it would point to.
    // Empty with errno set on failure (ELOOP for a loop of links).
    std::string followLinks(const std::string &path);
    // The folder part of a path ("." when it has none, "/" for a file in the root).
    std::string folderOf(const std::string &path);

    // Test hook. Among the calls of the kind given (Call::Any: every call) made after this, the n-th
    // (1-based) fails with error; with everyCallFromThenOn, so does every later one of that kind.
    // A failed call does not reach the system (but a failing close still releases the descriptor).
    void failCall(Call kind, long n, int error, bool everyCallFromThenOn = false);
    // Removes the planned failure and sets every count back to 0. The counts run from the last reset.
    void resetFaults();
    long callCount(Call kind = Call::Any);
}
