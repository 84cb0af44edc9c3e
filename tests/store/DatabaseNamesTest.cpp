#include <string>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"
#include "store/DatabaseNames.h"

using namespace store::DatabaseNames;

TEST(DatabaseNames, DefaultExtension)
{
    // Only a dot in the last part of the path counts, so "my.data/abc" still gets the extension. A
    // dot at the very end is replaced, not doubled.
    const struct
    {
        std::string name, expected;
    } cases[] = {
        {"abc", "abc.QZT"},
        {"abc.", "abc.QZT"},
        {"abc.dat", "abc.dat"},
        {"my.data/abc", "my.data/abc.QZT"},
        {"/a.b/c.d/e", "/a.b/c.d/e.QZT"},
        {"dir/x.y", "dir/x.y"},
        {GBK("基金"), GBK("基金") + ".QZT"},
        {GBK("基金.dat"), GBK("基金.dat")},
        // 0x5C ("\") as a second byte is no separator here, and no dot ends a name behind a lead byte.
        {"a.b\x81\\", "a.b\x81\\"},
        {"\x81.", "\x81..QZT"},
        {"a.\x81", "a.\x81"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withDefaultExtension(c.name), c.expected) << c.name;
}

TEST(DatabaseNames, FieldNames)
{
    // Adjacent literals end a hex escape; the formatter would split them.
    // clang-format off
    const char *valid[] = {"a", "_", "abc_123", "Abcdefghijklmnop", "\xa3\xc1" "1", "a\xa3\xb0", "\xa4\xa1", "\xa5\xf6",
                           "\xa9\x60", "\x81\x40", "\xaa\xa1"};
    // clang-format on
    for (const char *name : valid)
        EXPECT_TRUE(isValidFieldName(name)) << name;
    for (const char *name : {"基金名称", "基金代码", "基金类型", "日期", "购买金额", "申购费率", "费率", "基金数量",
                             "当日净值", "余额", "当日盈亏", "盈亏累计", "备注"})
        EXPECT_TRUE(isValidFieldName(runtime::gbkFromUtf8(name))) << name;

    // Adjacent literals end a hex escape; the formatter would split them.
    // clang-format off
    const char *invalid[] = {"", "1abc", ".a", "a.b", "a b", "a-b", "Abcdefghijklmnopq", "\xa3\xb0" "a", "\xa4\xf4",
                             "\xa5\xf7", "\xa9\x61", "\xa1\xa1", "\xa3\xa1", "\x81", "a\x81", "\x80" "a", "\xff" "a",
                             "\x81\x7f", "\x81\x20"};
    // clang-format on
    for (const char *name : invalid)
        EXPECT_FALSE(isValidFieldName(name)) << name;

    EXPECT_TRUE(isValidAlias(runtime::gbkFromUtf8("打开文件")));
    EXPECT_TRUE(isValidAlias(runtime::gbkFromUtf8("新建文件")));
    EXPECT_TRUE(isValidAlias("abcdefghijklmnopqrstuvwxyz")) << "no length limit";
    EXPECT_FALSE(isValidAlias(""));
    EXPECT_FALSE(isValidAlias("9a"));
}

TEST(DatabaseNames, CaseFoldingLeavesDoubleByteCharactersAlone)
{
    EXPECT_EQ(foldedCase("AbC_1"), "abc_1");
    // 0x81 0x41 is one character; its second byte is no letter "A".
    // Adjacent literals end a hex escape; the formatter would split them.
    // clang-format off
    EXPECT_EQ(foldedCase("\x81" "AB"), "\x81" "Ab");
    // clang-format on
    EXPECT_EQ(foldedPathCase("/Tmp/\xe5\x9f\xba/FUND.dat"), "/tmp/\xe5\x9f\xba/fund.dat");
}

TEST(DatabaseNames, LexicallyNormalPaths)
{
    EXPECT_EQ(lexicallyNormal("/a/./b//c/../d"), "/a/b/d");
    // A ".." at the root has nothing to remove and is dropped.
    EXPECT_EQ(lexicallyNormal("/../x"), "/x");
    EXPECT_EQ(lexicallyNormal("/"), "/");
    EXPECT_EQ(lexicallyNormal("/a/b/.."), "/a");
}
