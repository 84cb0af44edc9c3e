/*
 * Converts texts, colours and modifier keys between the runtime's forms and Qt's. Texts pass
 * through UTF-8 in both directions, with separate routes for GBK and path text.
 */
#include "runtime/QtConvert.h"

#include "runtime/Gbk.h"

namespace runtime
{
    QString qtFromGbk(std::string_view gbk)
    {
        return QString::fromStdString(utf8FromGbk(gbk));
    }

    std::string gbkFromQt(const QString &text)
    {
        return gbkFromUtf8(text.toStdString());
    }

    QString qtFromPathText(std::string_view pathText)
    {
        return QString::fromStdString(utf8FromPathText(pathText));
    }

    std::string pathTextFromQt(const QString &path)
    {
        return pathTextFromUtf8(path.toStdString());
    }

    QColor colourFromBgr(std::uint32_t bgr)
    {
        // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. The top byte is
        // ignored.
        return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF));
    }

    int modifierBits(Qt::KeyboardModifiers modifiers)
    {
        // Ctrl with Alt gives 1 | 4 = 5.
        return (modifiers & Qt::ControlModifier ? 1 : 0) | (modifiers & Qt::ShiftModifier ? 2 : 0)
            | (modifiers & Qt::AltModifier ? 4 : 0);
    }
}
