#pragma once

#include <cstdint>
#include <string>

#include <QColor>
#include <QString>

// Where the system's GBK texts and 0xBBGGRR colours meet Qt.
namespace runtime
{
    QString qtFromGbk(const std::string &gbk);
    std::string gbkFromQt(const QString &text);
    // For path texts: nothing of the name is lost (see pathTextFromUtf8).
    QString qtFromPathText(const std::string &pathText);
    std::string pathTextFromQt(const QString &path);
    // Defined with the grid view, which draws the same colours.
    QColor colourFromBgr(std::uint32_t bgr);
}
