/*
 * Wraps the system's file calls and builds whole-file operations on them. Each wrapper first
 * passes planFails, which counts the call and can make it fail with a chosen errno, so that error
 * paths can be exercised; the larger operations use the wrappers and are covered too. Failure
 * shows as -1, false or an empty string, with the reason in errno, which is why cleanup steps save
 * and restore it. Counts and plan live in one object shared by the whole process.
 */
#include "store/FileSystem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace store::FileSystem
{
    namespace
    {
        // The one table of system calls; the wrappers below are its only users.
        struct SystemCalls
        {
            int (*open)(const char *, int, ...);
            int (*close)(int);
            ssize_t (*pread)(int, void *, size_t, off_t);
            ssize_t (*pwrite)(int, const void *, size_t, off_t);
            int (*ftruncate)(int, off_t);
            int (*fstat)(int, struct stat *);
            int (*stat)(const char *, struct stat *);
            int (*fsync)(int);
            int (*rename)(const char *, const char *);
            int (*unlink)(const char *);
            int (*fchmod)(int, mode_t);
            int (*fchown)(int, uid_t, gid_t);
            int (*posix_fallocate)(int, off_t, off_t);
            ssize_t (*readlink)(const char *, char *, size_t);
            char *(*getcwd)(char *, size_t);
        };

        // The order must follow the members. close and fsync, for one, have the same signature, so
        // swapping them would still compile.
        const SystemCalls systemCalls{::open,   ::close,  ::pread,           ::pwrite,   ::ftruncate,
                                      ::fstat,  ::stat,   ::fsync,           ::rename,   ::unlink,
                                      ::fchmod, ::fchown, ::posix_fallocate, ::readlink, ::getcwd};

        // Holds as long as CurrentDirectory is the last enumerator; a kind placed after it would
        // index past the counts.
        constexpr size_t callKinds = static_cast<size_t>(Call::CurrentDirectory) + 1;

        struct Faults
        {
            std::array<long, callKinds> counts{};
            Call kind = Call::Any;
            long base = 0;   // the count of that kind when the failure was planned
            long failAt = 0; // 0: no failure planned
            int error = 0;
            bool sticky = false;
        };

        // Changed by every wrapper call and not guarded by a lock.
        Faults faults;

        // Counts the call; true when the plan says it fails (errno is then set).
        bool planFails(Call kind)
        {
            // Both counts rise before the plan is looked at, so calls that are made to fail are
            // counted as well.
            const long any = ++faults.counts[static_cast<size_t>(Call::Any)];
            const long own = ++faults.counts[static_cast<size_t>(kind)];
            if (faults.failAt == 0)
                return false;
            if (faults.kind != Call::Any && faults.kind != kind)
                return false;
            // Counts from the moment of planning: with 5 writes done and failAt 2, the sixth write
            // gives 1 and passes, the seventh gives 2 and fails.
            const long n = ((faults.kind == Call::Any) ? any : own) - faults.base;
            // Without sticky exactly one call fails; the plan stays in place but later numbers no
            // longer match.
            if (n == faults.failAt || (faults.sticky && n > faults.failAt))
            {
                errno = faults.error;
                return true;
            }
            return false;
        }

        // Repeats a call that a signal interrupted. Repeats are not counted, and a planned EINTR
        // goes straight to the caller, since the plan is consulted before this loop.
        template <typename F>
        auto retried(F call)
        {
            auto result = call();
            while (result == -1 && errno == EINTR)
                result = call();
            return result;
        }
    }

    int openFile(const std::string &path, int flags, mode_t mode)
    {
        if (planFails(Call::Open))
            return -1;
        // O_CLOEXEC keeps the descriptor from passing to a program started by exec. mode matters
        // only when the flags create the file.
        return retried([&] { return systemCalls.open(path.c_str(), flags | O_CLOEXEC, mode); });
    }

    int closeFile(int fd)
    {
        if (planFails(Call::Close))
        {
            // The descriptor is gone whatever close reports; a failed close must not leak it.
            const int error = errno;
            systemCalls.close(fd);
            errno = error;
            return -1;
        }
        // Not repeated on EINTR: Linux has already released the descriptor by then, and its number
        // may belong to a file opened since.
        return systemCalls.close(fd);
    }

    // Leaves the descriptor's own position alone and may return fewer bytes than asked; readFully
    // loops over it for the whole range.
    ssize_t readAt(int fd, void *buffer, size_t size, off_t offset)
    {
        if (planFails(Call::Read))
            return -1;
        return retried([&] { return systemCalls.pread(fd, buffer, size, offset); });
    }

    // May write only part of the buffer; writeFully carries on with the rest.
    ssize_t writeAt(int fd, const void *buffer, size_t size, off_t offset)
    {
        if (planFails(Call::Write))
            return -1;
        return retried([&] { return systemCalls.pwrite(fd, buffer, size, offset); });
    }

    // A length beyond the current end extends the file with zero bytes.
    int truncateFile(int fd, off_t length)
    {
        if (planFails(Call::Truncate))
            return -1;
        return retried([&] { return systemCalls.ftruncate(fd, length); });
    }

    int statFile(int fd, struct stat *result)
    {
        if (planFails(Call::Stat))
            return -1;
        return systemCalls.fstat(fd, result);
    }

    // Shares the Stat count with statFile, so a failure planned for Stat hits whichever of the two
    // is called.
    int statPath(const std::string &path, struct stat *result)
    {
        if (planFails(Call::Stat))
            return -1;
        return systemCalls.stat(path.c_str(), result);
    }

    int syncFile(int fd)
    {
        if (planFails(Call::Sync))
            return -1;
        return retried([&] { return systemCalls.fsync(fd); });
    }

    int renamePath(const std::string &from, const std::string &to)
    {
        if (planFails(Call::Rename))
            return -1;
        return systemCalls.rename(from.c_str(), to.c_str());
    }

    // Removes the name only; a descriptor still open on the file keeps working until it is closed.
    int unlinkPath(const std::string &path)
    {
        if (planFails(Call::Unlink))
            return -1;
        return systemCalls.unlink(path.c_str());
    }

    int chmodFile(int fd, mode_t mode)
    {
        if (planFails(Call::Chmod))
            return -1;
        return retried([&] { return systemCalls.fchmod(fd, mode); });
    }

    // An owner or group of -1 leaves that one as it is.
    int chownFile(int fd, uid_t owner, gid_t group)
    {
        if (planFails(Call::Chown))
            return -1;
        return retried([&] { return systemCalls.fchown(fd, owner, group); });
    }

    int allocateFile(int fd, off_t offset, off_t length)
    {
        if (planFails(Call::Allocate))
            return -1;
        int error = 0;
        // posix_fallocate returns its error number instead of -1 with errno, so retried cannot
        // serve here; the number is moved to errno below to match the other wrappers.
        do
            error = systemCalls.posix_fallocate(fd, offset, length);
        while (error == EINTR);
        if (error == 0)
            return 0;
        errno = error;
        return -1;
    }

    std::string readLink(const std::string &path)
    {
        if (planFails(Call::ReadLink))
            return {};
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = systemCalls.readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink adds no NUL and cuts a long target silently, so a completely filled buffer
        // counts as too long. Setting errno for an empty target too keeps an empty result tied to
        // a reason.
        if (n == 0 || static_cast<size_t>(n) >= buffer.size())
        {
            errno = ENAMETOOLONG;
            return {};
        }
        return std::string(buffer.data(), static_cast<size_t>(n));
    }

    std::string currentDirectory()
    {
        if (planFails(Call::CurrentDirectory))
            return {};
        std::vector<char> buffer(PATH_MAX + 1);
        if (!systemCalls.getcwd(buffer.data(), buffer.size()))
            return {};
        // getcwd ends the path with a NUL, so the buffer converts directly.
        return buffer.data();
    }

    // Returns fewer bytes than size only when the file ends first: 100 bytes asked of a 60-byte
    // file give 60. An error gives -1 even after some bytes have arrived.
    ssize_t readFully(int fd, void *buffer, size_t size, off_t offset)
    {
        auto *bytes = static_cast<char *>(buffer);
        size_t done = 0;
        while (done < size)
        {
            // Each piece is a counted call, so a planned failure can strike in the middle of a
            // range.
            const ssize_t n = readAt(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(done);
    }

    // On false, a first part of the buffer may already be in the file.
    bool writeFully(int fd, const void *buffer, size_t size, off_t offset)
    {
        const auto *bytes = static_cast<const char *>(buffer);
        size_t done = 0;
        while (done < size)
        {
            const ssize_t n = writeAt(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
            if (n < 0)
                return false;
            // A zero result sets no errno and would repeat without end, so it is reported as a
            // full disk.
            if (n == 0)
            {
                errno = ENOSPC;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    off_t fileLength(int fd)
    {
        struct stat st = {};
        if (statFile(fd, &st) != 0)
            return -1;
        return st.st_size;
    }

    namespace
    {
        // Closes fd; true when the close itself succeeded. Keeps an earlier errno when ok is already false.
        bool closeKeepingError(int fd, bool ok)
        {
            const int error = errno;
            const bool closed = closeFile(fd) == 0;
            if (!ok)
                errno = error;
            // A failed close turns success into failure, because some file systems report a write
            // error only then.
            return ok && closed;
        }
    }

    // Copies to the same offsets as in the source, in blocks of 65536 bytes: 150000 bytes go as
    // 65536, 65536 and 18928. An empty range succeeds without any read.
    bool copyRange(int in, int out, off_t begin, off_t end)
    {
        std::vector<char> buffer(1 << 16);
        for (off_t at = begin; at < end;)
        {
            const auto want = static_cast<size_t>(std::min<off_t>(end - at, static_cast<off_t>(buffer.size())));
            const ssize_t n = readFully(in, buffer.data(), want, at);
            if (n < 0)
                return false;
            // The source ended before the expected end. The read itself reported no error, so
            // errno has to be set here.
            if (static_cast<size_t>(n) < want)
            {
                errno = EIO;
                return false;
            }
            if (!writeFully(out, buffer.data(), want, at))
                return false;
            at += static_cast<off_t>(want);
        }
        return true;
    }

    // An existing target loses its content when it is opened, and any failure after that removes
    // it, so that no partial copy stays under that name.
    bool copyFile(const std::string &from, const std::string &to)
    {
        const int in = openFile(from, O_RDONLY);
        if (in < 0)
            return false;
        struct stat st = {};
        if (statFile(in, &st) != 0)
        {
            closeKeepingError(in, false);
            return false;
        }
        // Keeps the permission, set-ID and sticky bits and drops the file type.
        const mode_t bits = st.st_mode & 07777;
        const int out = openFile(to, O_WRONLY | O_CREAT | O_TRUNC, bits);
        if (out < 0)
        {
            closeKeepingError(in, false);
            return false;
        }
        // The creation mode passes through the umask; the copy must carry the bits as they are.
        bool ok = chmodFile(out, bits) == 0 && copyRange(in, out, 0, st.st_size) && syncFile(out) == 0;
        // The copy's close counts towards the result, while the source was only read and its close
        // does not. Both are closed before the target is removed.
        ok = closeKeepingError(out, ok);
        closeKeepingError(in, true);
        if (!ok)
        {
            // Removing the target may change errno, and the caller needs the error that stopped
            // the copy.
            const int error = errno;
            unlinkPath(to);
            errno = error;
        }
        return ok;
    }

    bool syncPath(const std::string &path)
    {
        const int fd = openFile(path, O_RDONLY);
        if (fd < 0)
            return false;
        const bool ok = syncFile(fd) == 0;
        return closeKeepingError(fd, ok);
    }

    // Makes a creation, rename or removal in the folder that holds path last through a crash;
    // syncing the file alone does not cover its name.
    bool syncFolder(const std::string &path)
    {
        const int fd = openFile(folderOf(path), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        const bool ok = syncFile(fd) == 0;
        return closeKeepingError(fd, ok);
    }

    // Replaces an existing target in one step; both paths must be on the same file system.
    bool renameFile(const std::string &from, const std::string &to)
    {
        return renamePath(from, to) == 0;
    }

    bool removeFile(const std::string &path)
    {
        return unlinkPath(path) == 0;
    }

    // Follows links, so the bits are those of the file a link leads to.
    int permissionBits(const std::string &path)
    {
        struct stat st = {};
        if (statPath(path, &st) != 0)
            return -1;
        return static_cast<int>(st.st_mode & 07777);
    }

    // Resolves the last part of the path only; links among its folders stay in the result.
    std::string followLinks(const std::string &path)
    {
        // As the kernel's own limit on links followed in one lookup.
        constexpr int maxLinks = 40;
        std::string file = path;
        // The bound allows 41 lookups: 40 links to follow and one more to find that the end is no
        // link. A chain of 41 links, or a loop, ends in ELOOP.
        for (int i = 0; i <= maxLinks; ++i)
        {
            const std::string target = readLink(file);
            // EINVAL means that the file is not a link, ENOENT that nothing is there yet; in both
            // cases the name reached is the answer, so a file still to be created works too.
            if (target.empty())
                return errno == EINVAL || errno == ENOENT ? file : std::string();
            // A relative target counts from the link's folder, not the current one: "/a/l"
            // pointing to "d" gives "/a/d".
            file = target.front() == '/' ? target : folderOf(file) + "/" + target;
        }
        errno = ELOOP;
        return {};
    }

    // "/a/b" gives "/a", "/a" gives "/", and "a" gives ".", so the result can always be opened as
    // a folder name.
    std::string folderOf(const std::string &path)
    {
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return ".";
        if (slash == 0)
            return "/";
        return path.substr(0, slash);
    }

    // Replaces any earlier plan. An n of 1 means the next call of that kind, and 0 plans no
    // failure.
    void failCall(Call kind, long n, int error, bool everyCallFromThenOn)
    {
        faults.kind = kind;
        faults.base = faults.counts[static_cast<size_t>(kind)];
        faults.failAt = n;
        faults.error = error;
        faults.sticky = everyCallFromThenOn;
    }

    void resetFaults()
    {
        // Clears the counts along with the plan, whereas failCall leaves the counts running.
        faults = Faults{};
    }

    // Counts calls since the last reset, including those made to fail; one readFully or writeFully
    // may add several.
    long callCount(Call kind)
    {
        return faults.counts[static_cast<size_t>(kind)];
    }
}
