#include "store/ReplacementFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>

#include "runtime/Gbk.h"
#include "store/ByteOrder.h"
#include "store/Database.h"
#include "store/DatabaseLayout.h"
#include "store/DatabaseNames.h"
#include "store/FileSystem.h"

namespace store
{
    namespace
    {
        namespace Layout = DatabaseLayout;

        // Hidden, short and with an extension, so the facility adds none.
        std::string uniqueName()
        {
            static std::mt19937 random{std::random_device{}()};
            static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
            // sizeof counts the terminating zero, so 36 characters give 37 - 2 = 35 as the last
            // index.
            std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
            std::string name = ".fundsave-";
            for (int i = 0; i < 8; ++i)
                name += letters[pick(random)];
            return name + ".tmp";
        }

        // The header and descriptors of an open fund file with its record count set to 0; no more
        // than the file holds. A file too damaged to say where its records begin is taken whole up
        // to its descriptors, for the facility to refuse.
        bool readHeader(int fd, std::vector<unsigned char> &head)
        {
            const off_t length = FileSystem::fileLength(fd);
            if (length < 0)
                return false;
            // The first read stops where the descriptors begin, or at the end of a shorter file.
            head.resize(static_cast<std::size_t>(std::min<off_t>(length, Layout::descriptorsAt)));
            if (FileSystem::readFully(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
                return false;
            if (head.size() < static_cast<std::size_t>(Layout::descriptorsAt))
                return true;
            const std::int64_t fields = ByteOrder::readInt32(head.data() + Layout::fieldCountAt);
            // Checked against the file length before the resize, so a damaged field count cannot
            // ask for more bytes than the file holds.
            if (fields <= 0 || Layout::recordsBegin(fields) > length)
                return true;
            head.resize(static_cast<std::size_t>(Layout::recordsBegin(fields)));
            const std::size_t rest = head.size() - static_cast<std::size_t>(Layout::descriptorsAt);
            if (FileSystem::readFully(fd, head.data() + Layout::descriptorsAt, rest, Layout::descriptorsAt)
                != static_cast<ssize_t>(rest))
                return false;
            // This changes the copy in memory; the target was opened for reading.
            ByteOrder::writeInt32(head.data() + Layout::recordCountAt, 0);
            return true;
        }
    }

    ReplacementFile::ReplacementFile(const std::string &fileName)
    {
        // An empty name leaves m_target empty, which makes make() fail.
        if (!fileName.empty())
            m_target = DatabaseNames::withDefaultExtension(fileName);
    }

    ReplacementFile::~ReplacementFile()
    {
        discard();
    }

    bool ReplacementFile::fail()
    {
        if (m_error == 0)
            m_error = errno != 0 ? errno : EIO;
        return false;
    }

    bool ReplacementFile::create(const std::vector<FieldInf> &fields)
    {
        return make() && CreateDatabase(m_path, fields);
    }

    bool ReplacementFile::copyTargetHeader()
    {
        if (!make())
            return false;
        if (m_targetFd < 0)
        {
            errno = ENOENT;
            return fail();
        }
        std::vector<unsigned char> head;
        if (!readHeader(m_targetFd, head))
            return fail();
        const int out = FileSystem::openFile(m_nativePath, O_WRONLY | O_TRUNC);
        if (out < 0)
            return fail();
        const bool written = FileSystem::writeFully(out, head.data(), head.size(), 0);
        if (!written)
            fail();
        return FileSystem::closeFile(out) == 0 ? written : fail();
    }

    bool ReplacementFile::commit()
    {
        if (!m_pending)
            return false;
        if (!m_inPlace)
            return takeTargetsPlace();
        const bool written = writeIntoTarget();
        discard();
        return written;
    }

    // The owner and the group as far as the system lets the saver give them; then the permission
    // bits, which a change of owner may clear.
    bool ReplacementFile::takeTargetsPlace()
    {
        const int fd = FileSystem::openFile(m_nativePath, O_RDONLY);
        if (fd < 0)
            return fail();
        bool ok = true;
        if (m_targetFd >= 0)
        {
            if (FileSystem::chownFile(fd, m_targetStat.st_uid, m_targetStat.st_gid) != 0)
            {
                if (errno != EPERM)
                    ok = fail();
                else if (FileSystem::chownFile(fd, static_cast<uid_t>(-1), m_targetStat.st_gid) != 0 && errno != EPERM)
                    ok = fail();
            }
            ok = ok && (FileSystem::chmodFile(fd, m_targetStat.st_mode & 07777) == 0 || fail());
        }
        ok = ok && (FileSystem::syncFile(fd) == 0 || fail());
        if (FileSystem::closeFile(fd) != 0 && ok)
            ok = fail();
        if (!ok || !FileSystem::renameFile(m_nativePath, m_nativeTarget))
            return ok ? fail() : false;
        m_pending = false;
        // The file is whole and in place: a folder that cannot be synced does not undo the save.
        FileSystem::syncFolder(m_nativeTarget);
        return true;
    }

    // The new length is reserved first, so that a full disk fails before any old byte changes; then
    // the records, then the header that counts them.
    bool ReplacementFile::writeIntoTarget()
    {
        const int in = FileSystem::openFile(m_nativePath, O_RDONLY);
        if (in < 0)
            return fail();
        unsigned char fieldCount[4];
        const off_t length = FileSystem::fileLength(in);
        bool ok = length >= 0 || fail();
        ok = ok
            && (FileSystem::readFully(in, fieldCount, sizeof fieldCount, Layout::fieldCountAt) == sizeof fieldCount
                || (errno = EIO, fail()));
        const off_t recordsBegin = ok ? Layout::recordsBegin(ByteOrder::readInt32(fieldCount)) : 0;
        ok = ok && (recordsBegin <= length || (errno = EIO, fail()));
        ok = ok && (FileSystem::allocateFile(m_targetFd, 0, length) == 0 || fail());
        ok = ok && (FileSystem::copyRange(in, m_targetFd, recordsBegin, length) || fail());
        ok = ok && (FileSystem::copyRange(in, m_targetFd, 0, recordsBegin) || fail());
        ok = ok && (FileSystem::truncateFile(m_targetFd, length) == 0 || fail());
        ok = ok && (FileSystem::syncFile(m_targetFd) == 0 || fail());
        FileSystem::closeFile(in);
        return ok;
    }

    void ReplacementFile::discard()
    {
        if (m_pending)
            FileSystem::removeFile(m_nativePath);
        m_pending = false;
        if (m_targetFd >= 0)
            FileSystem::closeFile(std::exchange(m_targetFd, -1));
    }

    bool ReplacementFile::make()
    {
        errno = 0;
        if (m_target.empty())
        {
            errno = ENOENT;
            return fail();
        }
        const std::string named = DatabaseFilePath(m_target);
        if (named.empty())
            return fail();
        m_nativeTarget = FileSystem::followLinks(named);
        if (m_nativeTarget.empty())
            return fail();
        // The save writes the fund file, so it needs what writing into it needs.
        m_targetFd = FileSystem::openFile(m_nativeTarget, O_RDWR | O_NONBLOCK);
        if (m_targetFd < 0 && errno != ENOENT)
            return fail();
        if (m_targetFd >= 0 && FileSystem::statFile(m_targetFd, &m_targetStat) != 0)
            return fail();
        if (makeIn(FileSystem::folderOf(m_nativeTarget), 0666))
            return true;
        const int folderError = errno;
        if (m_targetFd < 0 || (folderError != EACCES && folderError != EPERM))
            return fail();
        // The folder refuses new files but the fund file may be written: the save writes into it.
        m_inPlace = true;
        if (makeIn(P_tmpdir, 0600))
            return true;
        errno = folderError;
        return fail();
    }

    bool ReplacementFile::makeIn(const std::string &folder, mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            m_nativePath = folder + "/" + uniqueName();
            m_path = runtime::pathTextFromUtf8(m_nativePath);
            // A folder whose name is not UTF-8 could not be named to the facility without loss.
            if (runtime::utf8FromPathText(m_path) != m_nativePath)
            {
                errno = EILSEQ;
                return false;
            }
            const int fd = FileSystem::openFile(m_nativePath, O_WRONLY | O_CREAT | O_EXCL, mode);
            if (fd >= 0)
            {
                m_pending = true;
                return FileSystem::closeFile(fd) == 0;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
}
