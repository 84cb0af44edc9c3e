#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QColor>
#include <QString>

// Where the system's GBK texts, 0xBBGGRR colours and modifier bits meet Qt: no other file of the
// runtime converts them for itself.
namespace runtime
{
    QString qtFromGbk(std::string_view gbk);
    std::string gbkFromQt(const QString &text);
    // For path texts: nothing of the name is lost (see pathTextFromUtf8).
    QString qtFromPathText(std::string_view pathText);
    std::string pathTextFromQt(const QString &path);

    QColor colourFromBgr(std::uint32_t bgr);
    // The modifier bits of the mouse events: 1 Ctrl, 2 Shift, 4 Alt; any other key adds nothing.
    int modifierBits(Qt::KeyboardModifiers modifiers);
}
