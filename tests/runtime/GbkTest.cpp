/*
 * Checks the conversion between UTF-8 and GBK in both directions, from single characters to long
 * texts. What can't be converted never stops a conversion: it turns into a question mark on the
 * way to GBK and into the Unicode replacement character on the way back. Path texts follow a
 * stricter rule, since a file name has to survive the round trip even with characters that GBK
 * lacks.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"

using runtime::gbkFromUtf8;
using runtime::utf8FromGbk;

namespace
{
    // U+FFFD in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
}

TEST(Gbk, ConvertsChineseBothWays)
{
    EXPECT_EQ(gbkFromUtf8("基金"), "\xBB\xF9\xBD\xF0");
    EXPECT_EQ(utf8FromGbk("\xBB\xF9\xBD\xF0"), "基金");
    EXPECT_EQ(gbkFromUtf8("１２．５"), "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5");
    EXPECT_EQ(utf8FromGbk(gbkFromUtf8("在此填入当日净值(000001)股票型")), "在此填入当日净值(000001)股票型");
}

TEST(Gbk, FixedTextIsConvertedOnce)
{
    const std::string &first = GBK("年");
    EXPECT_EQ(first, "\xC4\xEA");
    // The result is returned by reference, so the converted text has to outlive the call.
    auto again = []() -> const std::string & { return GBK("年"); };
    EXPECT_EQ(again(), "\xC4\xEA");
}

TEST(Gbk, AsciiAndNulPassUnchanged)
{
    // The length is given because the constructor would otherwise stop at the NUL.
    const std::string ascii("a\0b 1.5\n", 8);
    EXPECT_EQ(gbkFromUtf8(ascii), ascii);
    EXPECT_EQ(utf8FromGbk(ascii), ascii);
    EXPECT_EQ(gbkFromUtf8(""), "");
    EXPECT_EQ(utf8FromGbk(""), "");
}

TEST(Gbk, CharacterGbkCannotHoldBecomesQuestionMark)
{
    // One mark stands for a whole character, however many bytes it has: the emoji is four bytes in
    // UTF-8.
    EXPECT_EQ(gbkFromUtf8("a😀b"), "a?b");
    EXPECT_EQ(gbkFromUtf8("한국"), "??");
    EXPECT_EQ(gbkFromUtf8("基😀金"), "\xBB\xF9?\xBD\xF0");
}

TEST(Gbk, InvalidUtf8BecomesQuestionMark)
{
    // Adjacent literals end a hex escape; the formatter would split them.
    // clang-format off
    EXPECT_EQ(gbkFromUtf8("a\xFF" "b"), "a?b");
    EXPECT_EQ(gbkFromUtf8("a\xE5"), "a?");
    // In a broken sequence each byte gets its own mark, and the "x" after it is kept.
    EXPECT_EQ(gbkFromUtf8("\xE5\x9F" "x"), "??x");
    // clang-format on
    EXPECT_EQ(gbkFromUtf8("\xC0\xAF"), "??");
}

TEST(Gbk, InvalidGbkBecomesReplacementCharacter)
{
    EXPECT_EQ(utf8FromGbk("\xBB"), replacement);
    EXPECT_EQ(utf8FromGbk("\xBB\xF9\xBD"), "基" + replacement);
    // Adjacent literals end a hex escape; the formatter would split them.
    // clang-format off
    EXPECT_EQ(utf8FromGbk("\xFF" "a"), replacement + "a");
    // A space can't be a second byte, so it is not swallowed with the lone lead byte.
    EXPECT_EQ(utf8FromGbk("\xA1 x"), replacement + " x");
    // A valid lead and trail with no character: one replacement, the trail not shown as ASCII.
    EXPECT_EQ(utf8FromGbk("\xA3\xA0" "1"), replacement + "1");
    // clang-format on
}

TEST(Gbk, EveryGbkCharacterRoundTrips)
{
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
    {
        for (int trail = 0x40; trail <= 0xFE; ++trail)
        {
            // GBK never uses 0x7F as a second byte.
            if (trail == 0x7F)
                continue;
            const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = utf8FromGbk(gbk);
            // Pairs without a character are skipped, as they have nothing to convert back.
            if (utf8 == replacement)
                continue;
            ++characters;
            EXPECT_EQ(gbkFromUtf8(utf8), gbk) << std::hex << lead << ' ' << trail;
        }
    }
    // Without this the test would pass even if every pair were skipped.
    EXPECT_GT(characters, 20000);
}

TEST(Gbk, LongTextsConvert)
{
    std::string utf8;
    std::string gbk;
    for (int i = 0; i < 5000; ++i)
    {
        utf8 += "净";
        gbk += "\xBE\xBB";
    }
    EXPECT_EQ(gbkFromUtf8(utf8), gbk);
    EXPECT_EQ(utf8FromGbk(gbk), utf8);
    // A lead byte cut off at the very end of a long text still gives its replacement.
    EXPECT_EQ(utf8FromGbk(gbk + "\xBE"), utf8 + replacement);
}

TEST(Gbk, PathTextsKeepEveryCharacterAndAreGbkWhereGbkHoldsThem)
{
    const char *paths[] = {"/home/françois/基金😀.dat", "/a/한국/ß", "/ascii/only.dat", "/数据/基金(QDII).dat", ""};
    for (const char *path : paths)
    {
        SCOPED_TRACE(path);
        const std::string text = runtime::pathTextFromUtf8(path);
        EXPECT_EQ(runtime::utf8FromPathText(text), path);
        // A question mark would mean that a character was lost.
        EXPECT_EQ(text.find('?'), std::string::npos);
        // "/" and "." stay single bytes, so the rules on them still hold.
        EXPECT_EQ(std::count(text.begin(), text.end(), '/'), std::count(path, path + std::strlen(path), '/'));
        EXPECT_EQ(std::count(text.begin(), text.end(), '.'), std::count(path, path + std::strlen(path), '.'));
    }
    // When GBK holds all the characters, a path text is the same as the plain conversion.
    EXPECT_EQ(runtime::pathTextFromUtf8("/数据/基金"), gbkFromUtf8("/数据/基金"));
    EXPECT_EQ(runtime::utf8FromPathText(gbkFromUtf8("基金(000001)股票型")), "基金(000001)股票型");
    // Bytes that are not UTF-8 are still lost.
    EXPECT_EQ(runtime::pathTextFromUtf8("a\xFF"), "a?");
}
