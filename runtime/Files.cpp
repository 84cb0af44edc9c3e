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

        QString pathFromGbk(const std::string &gbk)
        {
            return QString::fromStdString(utf8FromGbk(gbk));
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
            folder = gbkFromUtf8(QCoreApplication::applicationDirPath().toStdString());
        while (!folder.empty() && folder.back() == PathSeparator)
            folder.pop_back();
        return folder;
    }

    bool FileExists(const std::string &path)
    {
        return !path.empty() && QFileInfo::exists(pathFromGbk(path));
    }

    bool CreateFolder(const std::string &path)
    {
        return !path.empty() && QDir().mkdir(pathFromGbk(path));
    }
}
