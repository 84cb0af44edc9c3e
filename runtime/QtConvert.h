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
    // Defined with the grid view, which draws the same colours.
    QColor colourFromBgr(std::uint32_t bgr);
}
