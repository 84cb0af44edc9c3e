/*
 * Checks how a fund's name, code and type are joined into one title and split out again, and the
 * numbered field names. Titles and fields are GBK bytes, so the tests convert between them and
 * their UTF-8 literals.
 */
#include <string>

#include <gtest/gtest.h>

#include "ledger/FundFields.h"
#include "ledger/FundTitle.h"
#include "runtime/Gbk.h"

using namespace ledger;

namespace
{
    std::string gbk(const char *utf8)
    {
        return runtime::gbkFromUtf8(utf8);
    }

    TEST(FundTitleTest, ComposesNameBracketedCodeAndTypeWithNothingBetween)
    {
        EXPECT_EQ(composeTitle({"QDII", "123456", gbk("偏股型")}), gbk("QDII(123456)偏股型"));
        EXPECT_EQ(composeTitle({" a", "b ", " "}), " a(b ) ");
        EXPECT_EQ(runtime::utf8FromGbk(titlePlaceholder()), "基金名称(基金代码)");
    }

    TEST(FundTitleTest, ParsesATitleItDidNotCompose)
    {
        struct Case
        {
            const char *title;
            FundIdentity identity;
        };
        // The name ends at the first "(", and the type is whatever follows the first ")" in the
        // whole title, even one that stands before the "(". With no ")" at all the type is the
        // entire title.
        const Case cases[] = {
            {"QDII(123456)偏股型", {"QDII", "123456", "偏股型"}},
            {"基金名称(基金代码)", {"基金名称", "基金代码", ""}},
            {"甲(1234567890)债券", {"甲", "1234567890", "债券"}},
            {"()", {"", "", ""}},
            // Without a ")" after the first "(", the code is the six bytes after it.
            {"甲(1234567890", {"甲", "123456", "甲(1234567890"}},
            {")甲(123456", {")甲", "123456", "甲(123456"}},
            {"无括号", {"", "", "无括号"}},
        };
        for (const Case &c : cases)
        {
            const FundIdentity expected{gbk(c.identity.name.c_str()), gbk(c.identity.code.c_str()),
                                        gbk(c.identity.type.c_str())};
            EXPECT_EQ(parseTitle(gbk(c.title)), expected) << c.title;
        }
    }

    TEST(FundFieldsTest, NamesAreGbkAndOutOfRangeNumbersHaveNone)
    {
        EXPECT_EQ(runtime::utf8FromGbk(fundFieldName(1)), "基金名称");
        EXPECT_EQ(runtime::utf8FromGbk(fundFieldName(13)), "备注");
        // Field numbers start at 1, and 13 is the last.
        EXPECT_EQ(fundFieldName(0), "");
        EXPECT_EQ(fundFieldName(14), "");
    }
}
