/*
 * Checks the conversions between Qt's types and the runtime's own colour numbers, modifier bits
 * and byte texts, mostly through tables of input and expected result.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"
#include "runtime/QtConvert.h"

TEST(QtConvert, BgrColoursKeepEachChannelInItsPlace)
{
    // Red sits in the lowest byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12. The last row
    // shows that a fourth byte is ignored and the colour stays opaque.
    const struct
    {
        std::uint32_t bgr;
        QColor colour;
    } cases[] = {{0x0000FF, QColor(0xFF, 0, 0)},       {0x00FF00, QColor(0, 0xFF, 0)},
                 {0xFF0000, QColor(0, 0, 0xFF)},       {0x800000, QColor(0, 0, 0x80)},
                 {0x123456, QColor(0x56, 0x34, 0x12)}, {0xAB123456, QColor(0x56, 0x34, 0x12)}};
    for (const auto &c : cases)
        EXPECT_EQ(runtime::colourFromBgr(c.bgr), c.colour) << std::hex << c.bgr;
}

TEST(QtConvert, ModifierBitsCountOnlyCtrlShiftAndAlt)
{
    // The bits add up, so Ctrl with Shift gives 1 + 2 = 3, while Meta and the keypad flag add
    // nothing.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int bits;
    } cases[] = {{Qt::NoModifier, 0},
                 {Qt::ControlModifier, 1},
                 {Qt::ShiftModifier, 2},
                 {Qt::AltModifier, 4},
                 {Qt::ControlModifier | Qt::ShiftModifier, 3},
                 {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 7},
                 {Qt::MetaModifier | Qt::KeypadModifier, 0},
                 {Qt::AltModifier | Qt::MetaModifier, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(runtime::modifierBits(c.modifiers), c.bits) << c.modifiers.toInt();
}

TEST(QtConvert, PathTextsKeepWhatGbkTextsLose)
{
    // GBK has no code for the emoji, which becomes a single question mark although QString stores
    // it as two units. Path text brings it back unchanged, and equals the GBK bytes where GBK can
    // hold the whole name.
    const QString name = QStringLiteral("基金\U0001F600.dat");
    EXPECT_EQ(runtime::gbkFromQt(name), GBK("基金?.dat"));
    EXPECT_EQ(runtime::qtFromGbk(runtime::gbkFromQt(QStringLiteral("基金.dat"))), QStringLiteral("基金.dat"));
    EXPECT_EQ(runtime::qtFromPathText(runtime::pathTextFromQt(name)), name);
    EXPECT_EQ(runtime::pathTextFromQt(QStringLiteral("基金.dat")), GBK("基金.dat"));
}
