/*
 * Checks that clipboard text travels as GBK on the program's side and as Unicode on Qt's.
 */
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "runtime/Gbk.h"
#include "runtime/Runtime.h"

TEST(Clipboard, PlainTextGoesOutAndComesBackAsGbk)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    runtime::SetClipboardText(GBK("日期\t备注\r\n1,5"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("日期\t备注\r\n1,5"));

    clipboard->setText(QStringLiteral("当日净值\t\U0001F600")); // a character that GBK cannot hold
    EXPECT_EQ(runtime::GetClipboardText(), GBK("当日净值\t?"));

    // The explicit length keeps the zero byte in the string; the clipboard text ends before it.
    runtime::SetClipboardText(std::string("a\0b", 3));
    EXPECT_EQ(clipboard->text(), QStringLiteral("a"));

    clipboard->clear();
    EXPECT_EQ(runtime::GetClipboardText(), std::nullopt);
}
