/*
 * Checks the text functions, which count in bytes and number positions from 1. Tables run each
 * function through ordinary, boundary and extreme arguments, and a GBK title shows that a two-byte
 * character counts as two.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/TextOps.h"

using namespace runtime;

namespace
{
    // "基金(000001)股票": 4 bytes of name, the brackets at bytes 5 and 12, 4 bytes of type.
    const std::string title = "\xBB\xF9\xBD\xF0(000001)\xB9\xC9\xC6\xB1";
}

TEST(TextOps, FindSubTextGivesBytePositions)
{
    struct Case
    {
        std::string text, needle;
        int start, position;
    };
    // The start is inclusive: in "a(b(c" a search from 2 finds 2, and one from 3 finds 4. A start
    // below 1 acts as 1, and one past the end finds nothing. An empty needle gives -1, unlike
    // std::string::find, which would match at once.
    const Case cases[] = {
        {title, "(", 1, 5},          {title, ")", 1, 12},  {title, "000001", 1, 6},    {title, "[", 1, -1},
        {"a(b(c", "(", 3, 4},        {"a(b(c", "(", 2, 2}, {"a(b(c", "(", 5, -1},      {"a(b(c", "(", 6, -1},
        {"a(b(c", "(", INT_MAX, -1}, {"a(b(c", "(", 0, 2}, {"a(b(c", "(", INT_MIN, 2}, {"", "(", 1, -1},
        {"abc", "", 1, -1},          {"ab", "abc", 1, -1}, {"ABC", "b", 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindSubText(c.text, c.needle, c.start), c.position)
            << c.text << " / " << c.needle << " from " << c.start;
    // Without a start the search begins at the first byte.
    EXPECT_EQ(FindSubText(title, ")"), 12);
}

TEST(TextOps, LeftAndRightCountBytesAndStopAtTheEnds)
{
    struct Case
    {
        int count;
        std::string left, right;
    };
    const Case cases[] = {
        {INT_MIN, "", ""}, {-1, "", ""},          {0, "", ""},           {1, "a", "e"},
        {3, "abc", "cde"}, {5, "abcde", "abcde"}, {6, "abcde", "abcde"}, {INT_MAX, "abcde", "abcde"},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(LeftText("abcde", c.count), c.left) << c.count;
        EXPECT_EQ(RightText("abcde", c.count), c.right) << c.count;
    }
    EXPECT_EQ(LeftText(title, 4), "\xBB\xF9\xBD\xF0");
    // The closing bracket is byte 12 of 16, so 16 - 12 = 4 bytes follow it.
    EXPECT_EQ(RightText(title, TextLength(title) - 12), "\xB9\xC9\xC6\xB1");
    EXPECT_EQ(LeftText("", 3), "");
    EXPECT_EQ(RightText("", 3), "");
}

TEST(TextOps, MiddleTextOutsideTheTextIsEmpty)
{
    struct Case
    {
        int start, count;
        std::string middle;
    };
    // A start below 1 gives an empty text here, whereas FindSubText treats it as 1. With start 5
    // and count INT_MAX their sum would overflow an int, yet the result must be the one byte left.
    const Case cases[] = {
        {1, 2, "ab"},           {2, 3, "bcd"}, {4, 6, "de"}, {5, 1, "e"},      {5, INT_MAX, "e"}, {6, 1, ""},
        {INT_MAX, INT_MAX, ""}, {0, 2, ""},    {-3, 5, ""},  {INT_MIN, 5, ""}, {2, 0, ""},        {2, -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MiddleText("abcde", c.start, c.count), c.middle) << c.start << ", " << c.count;
    // The code is the six bytes after "(", whatever stands between the brackets.
    EXPECT_EQ(MiddleText(title, 6, 6), "000001");
    EXPECT_EQ(MiddleText("", 1, 1), "");
}

TEST(TextOps, TextLengthCountsBytes)
{
    EXPECT_EQ(TextLength(""), 0);
    EXPECT_EQ(TextLength("abc"), 3);
    // Four two-byte characters and eight ASCII ones make 8 + 8 = 16.
    EXPECT_EQ(TextLength(title), 16);
    EXPECT_EQ(TextLength(std::string(10000, 'x')), 10000);
}
