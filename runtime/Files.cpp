/*
 * Answers where the program's folder is and does simple file system checks on path texts; an empty
 * path is refused before Qt is asked.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "runtime/QtConvert.h"
#include "runtime/Runtime.h"

namespace runtime
{
    namespace
    {
        std::string &programDirectoryOverride()
        {
            static std::string folder;
            return folder;
        }
    }

    void SetProgramDirectoryForTesting(const std::string &folder)
    {
        programDirectoryOverride() = folder;
    }

    std::string GetProgramDirectory()
    {
        std::string folder = programDirectoryOverride();
        if (folder.empty())
            folder = pathTextFromQt(QCoreApplication::applicationDirPath());
        // Trailing separators are removed, so callers add their own before a file name.
        while (!folder.empty() && folder.back() == PathSeparator)
            folder.pop_back();
        return folder;
    }

    bool FileExists(const std::string &path)
    {
        // This is true for a folder as well as for a file.
        return !path.empty() && QFileInfo::exists(qtFromPathText(path));
    }

    bool CreateFolder(const std::string &path)
    {
        // mkdir makes one level only and fails if the parent folder does not exist.
        return !path.empty() && QDir().mkdir(qtFromPathText(path));
    }
}
