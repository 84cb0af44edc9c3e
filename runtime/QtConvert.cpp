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

    QColor colourFromBgr(std::uint32_t bgr)
    {
        return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
    }
}
