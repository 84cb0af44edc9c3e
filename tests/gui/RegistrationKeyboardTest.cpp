/*
 * Drives the purchase registration window with key and mouse events and checks which control has
 * the keyboard and what text reaches the edit boxes. The tests work inside the callback of
 * withRegistrationWindow and finish it with Escape, which leaves the window without registering
 * anything.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "support/LedgerDriver.h"

using namespace testsupport;

// The registration window as a user reaches it with the keyboard.
namespace
{
    using RegistrationKeyboardTest = LedgerTest;

    // True when the keyboard is in the unit (a combo box's edit line counts as the combo box).
    bool focusIn(runtime::UnitRef unit)
    {
        // Either pointer can be null, for instance when no window is active; both are tested
        // first, so a missing focus or control reads as "not in the unit".
        QWidget *focus = QApplication::focusWidget();
        QWidget *w = runtime::unitWidget(unit);
        return focus && w && (focus == w || w->isAncestorOf(focus));
    }

    TEST_F(RegistrationKeyboardTest, StartsInTheDateBoxAndTabWalksTheFormsOrder)
    {
        withRegistrationWindow([](QWidget *window) {
            activate(window);
            EXPECT_TRUE(focusIn(pw::DateBox)) << "the keyboard starts in the date box";
            // The list ends with the box the walk started in, so the nine Tabs also prove that the
            // order closes into a ring.
            const runtime::UnitRef forward[] = {pw::NameBox,       pw::CodeBox,         pw::TypeCombo,
                                                pw::AmountBox,     pw::SubscriptionBox, pw::NavBox,
                                                pw::RedemptionBox, pw::ConfirmButton,   pw::DateBox};
            int step = 0;
            for (const runtime::UnitRef &unit : forward)
            {
                // The focus widget is asked for again before each key, because the previous Tab
                // has moved it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_TRUE(focusIn(unit)) << "after Tab " << ++step;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_TRUE(focusIn(pw::ConfirmButton)) << "Shift+Tab goes back";
            pressKey(window, Qt::Key_Escape);
        });
    }

    // A key pressed right away types into the date box; it does not press the confirm button,
    // which would register the design values unseen.
    TEST_F(RegistrationKeyboardTest, AKeyRightAwayTypesIntoTheDateBox)
    {
        withRegistrationWindow([](QWidget *window) {
            activate(window);
            const std::string before = boxText(pw::DateBox);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            processEvents();
            EXPECT_TRUE(runtime::IsWindowLoaded(pw::Window));
            // The space lands behind the text, so the box must not start with its text selected; a
            // selection would be replaced by the key.
            EXPECT_EQ(boxText(pw::DateBox), before + " ");
            pressKey(window, Qt::Key_Escape);
        });
        EXPECT_EQ(rowCount(), 2);
    }

    TEST_F(RegistrationKeyboardTest, ALongPasteIntoAnEditBoxStaysWhole)
    {
        // QLineEdit stops at 32767 characters unless told otherwise, so a box left at that default
        // would cut this text.
        const QString pasted(100000, QLatin1Char('7'));
        QGuiApplication::clipboard()->setText(pasted);
        withRegistrationWindow([&pasted](QWidget *window) {
            for (const runtime::UnitRef box : {pw::DateBox, pw::NameBox, pw::CodeBox, pw::AmountBox,
                                               pw::SubscriptionBox, pw::NavBox, pw::RedemptionBox})
            {
                QLineEdit *line = lineOf(box);
                ASSERT_NE(line, nullptr);
                QTest::mouseClick(line, Qt::LeftButton);
                // With everything selected the paste replaces the box's text, so the sizes can be
                // compared exactly.
                line->selectAll();
                QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(line->text().size(), pasted.size()) << "box 0x" << std::hex << box.unit;
                EXPECT_EQ(line->text(), pasted);
            }
            pressKey(window, Qt::Key_Escape);
        });
    }
}
