#include "store/ReplacementFile.h"

#include <cerrno>

#include <fcntl.h>

#include "store/Database.h"
#include "store/DatabaseNames.h"
#include "store/FileSystem.h"

namespace store
{
    namespace
    {
        bool setPermissionBits(const std::string &nativePath, int bits)
        {
            const int fd = FileSystem::openFile(nativePath, O_RDONLY);
            if (fd < 0)
                return false;
            const bool changed = FileSystem::chmodFile(fd, static_cast<mode_t>(bits)) == 0;
            return FileSystem::closeFile(fd) == 0 && changed;
        }
    }

    ReplacementFile::ReplacementFile(const std::string &fileName)
    {
        if (fileName.empty())
            return;
        m_target = DatabaseNames::withDefaultExtension(fileName);
        m_path = m_target + ".tmp";
    }

    ReplacementFile::~ReplacementFile()
    {
        discard();
    }

    bool ReplacementFile::create(const std::vector<FieldInf> &fields)
    {
        if (!locate())
            return false;
        m_pending = true;
        if (!CreateDatabase(m_path, fields))
            return false;
        const int bits = FileSystem::permissionBits(m_nativeTarget);
        if (bits < 0)
            return errno == ENOENT;
        return setPermissionBits(m_nativePath, bits);
    }

    bool ReplacementFile::copyTarget()
    {
        if (!locate())
            return false;
        m_pending = true;
        return FileSystem::copyFile(m_nativeTarget, m_nativePath);
    }

    bool ReplacementFile::commit()
    {
        if (!m_pending)
            return false;
        if (!FileSystem::syncPath(m_nativePath) || !FileSystem::renameFile(m_nativePath, m_nativeTarget))
            return false;
        m_pending = false;
        return FileSystem::syncFolder(m_nativeTarget);
    }

    void ReplacementFile::discard()
    {
        if (m_pending)
            FileSystem::removeFile(m_nativePath);
        m_pending = false;
    }

    bool ReplacementFile::locate()
    {
        if (m_target.empty())
            return false;
        m_nativeTarget = DatabaseFilePath(m_target);
        m_nativePath = DatabaseFilePath(m_path);
        return !m_nativeTarget.empty() && !m_nativePath.empty();
    }
}
