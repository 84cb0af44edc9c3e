/*
 * Builds a file under a random name in the target's folder and renames it over the target on
 * commit. The constructor fixes the target's name, then create or copyTargetHeader calls make()
 * and fills the new file, and commit or discard ends its life. m_pending is true while the new
 * file exists under its own name, and it decides whether discard, also run by the destructor,
 * removes anything. Native paths go to the file system calls, path texts to the database facility.
 */
#include "store/ReplacementFile.h"

#include <cerrno>
#include <random>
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

        bool setPermissionBits(const std::string &nativePath, int bits)
        {
            const int fd = FileSystem::openFile(nativePath, O_RDONLY);
            if (fd < 0)
                return false;
            // The result is kept so that the descriptor is closed even when the change of mode
            // fails.
            const bool changed = FileSystem::chmodFile(fd, static_cast<mode_t>(bits)) == 0;
            return FileSystem::closeFile(fd) == 0 && changed;
        }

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

    bool ReplacementFile::create(const std::vector<FieldInf> &fields)
    {
        // make() comes first because it sets m_path.
        if (!make() || !CreateDatabase(m_path, fields))
            return false;
        const int bits = FileSystem::permissionBits(m_nativeTarget);
        // A target that does not exist yet is no failure: the new file keeps the mode it was
        // created with. Any other error is one.
        if (bits < 0)
            return errno == ENOENT;
        return setPermissionBits(m_nativePath, bits);
    }

    bool ReplacementFile::copyTargetHeader()
    {
        if (!make())
            return false;
        const int in = FileSystem::openFile(m_nativeTarget, O_RDONLY);
        if (in < 0)
            return false;
        std::vector<unsigned char> head;
        struct stat st {};
        // Mode and header are read through one descriptor, so both belong to the same file.
        bool ok = FileSystem::statFile(in, &st) == 0 && readHeader(in, head);
        // Saved because closeFile may overwrite errno before the caller sees it.
        const int error = errno;
        ok = FileSystem::closeFile(in) == 0 && ok;
        if (!ok)
        {
            errno = error;
            return false;
        }
        // There is no O_CREAT, since make() has already created the file.
        const int out = FileSystem::openFile(m_nativePath, O_WRONLY | O_TRUNC);
        if (out < 0)
            return false;
        // The creation mode passes through the umask; the replacement must carry the bits as they are.
        ok = FileSystem::chmodFile(out, st.st_mode & 07777) == 0 && FileSystem::writeFully(out, head.data(), head.size(), 0);
        return FileSystem::closeFile(out) == 0 && ok;
    }

    bool ReplacementFile::commit()
    {
        if (!m_pending)
            return false;
        // The contents are flushed before the rename, so the target's name does not move to data
        // that is still unwritten.
        if (!FileSystem::syncPath(m_nativePath) || !FileSystem::renameFile(m_nativePath, m_nativeTarget))
            return false;
        // Cleared as soon as the rename succeeds, because the old name no longer exists for
        // discard to remove.
        m_pending = false;
        return FileSystem::syncFolder(m_nativeTarget);
    }

    void ReplacementFile::discard()
    {
        if (m_pending)
            FileSystem::removeFile(m_nativePath);
        m_pending = false;
    }

    bool ReplacementFile::make()
    {
        if (m_target.empty())
            return false;
        const std::string named = DatabaseFilePath(m_target);
        if (named.empty())
            return false;
        m_nativeTarget = FileSystem::followLinks(named);
        if (m_nativeTarget.empty())
            return false;
        // The folder is that of the resolved file, because a rename cannot cross file systems.
        const std::string folder = FileSystem::folderOf(m_nativeTarget);
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            m_nativePath = folder + "/" + uniqueName();
            m_path = runtime::pathTextFromUtf8(m_nativePath);
            // A folder whose name is not UTF-8 could not be named to the facility without loss.
            if (runtime::utf8FromPathText(m_path) != m_nativePath)
            {
                // No system call failed here, so the reason is set by hand.
                errno = EILSEQ;
                return false;
            }
            // O_EXCL makes the open fail when the name is taken, even by a symbolic link.
            const int fd = FileSystem::openFile(m_nativePath, O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd >= 0)
            {
                // Set before the close, so that discard still removes the file if the close fails.
                m_pending = true;
                return FileSystem::closeFile(fd) == 0;
            }
            // A name already taken is worth another try, up to 100 in all; other errors would come
            // back with a new name.
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
}
