#include "runtime/QtConvert.h"

#include "runtime/Gbk.h"

namespace runtime
{
    QString qtFromGbk(const std::string &gbk)
    {
        return QString::fromStdString(utf8FromGbk(gbk));
    }

    std::string gbkFromQt(const QString &text)
    {
        return gbkFromUtf8(text.toStdString());
    }

    QString qtFromPathText(const std::string &pathText)
    {
        return QString::fromStdString(utf8FromPathText(pathText));
    }

    std::string pathTextFromQt(const QString &path)
    {
        return pathTextFromUtf8(path.toStdString());
    }
}
