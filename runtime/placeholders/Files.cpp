/*
 * Answers path questions through Qt, with paths passed as UTF-8. A non-empty testing directory
 * takes the place of the application's own.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "runtime/Runtime.h"

namespace runtime
{
    namespace
    {
        std::string &testingDirectory()
        {
            static std::string path;
            return path;
        }
    }

    std::string GetProgramDirectory()
    {
        if (!testingDirectory().empty())
            return testingDirectory();
        return QCoreApplication::applicationDirPath().toStdString();
    }

    bool FileExists(const std::string &path) { return QFileInfo::exists(QString::fromStdString(path)); }
    // mkdir makes one level: a missing parent or an existing folder gives false.
    bool CreateFolder(const std::string &path) { return QDir().mkdir(QString::fromStdString(path)); }
    // Setting an empty path brings the application's directory back.
    void SetProgramDirectoryForTesting(const std::string &path) { testingDirectory() = path; }
}
