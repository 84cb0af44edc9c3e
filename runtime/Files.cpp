#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "runtime/Gbk.h"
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

        QString qtPath(const std::string &pathText)
        {
            return QString::fromStdString(utf8FromPathText(pathText));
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
            folder = pathTextFromUtf8(QCoreApplication::applicationDirPath().toStdString());
        while (!folder.empty() && folder.back() == PathSeparator)
            folder.pop_back();
        return folder;
    }

    bool FileExists(const std::string &path)
    {
        return !path.empty() && QFileInfo::exists(qtPath(path));
    }

    bool CreateFolder(const std::string &path)
    {
        return !path.empty() && QDir().mkdir(qtPath(path));
    }
}
