/*
 * Loads the registration and help windows and compares their widgets with the designed positions,
 * texts, colours and focus order. Each test opens its window first, and its later lookups by id
 * count on that load. The expected place of a window is computed from the primary screen at run
 * time, while the places inside it are fixed pixel values.
 */
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include "support/ProgramFixture.h"

#include "forms/HelpWindowIds.h"
#include "forms/PurchaseWindowIds.h"
#include "runtime/AdjusterArrows.h"
#include "runtime/EditBoxControl.h"
#include "runtime/LabelControl.h"
#include "runtime/PictureButton.h"

using namespace testsupport;
namespace hw = forms::helpwindow;
namespace pw = forms::purchasewindow;

// The registration and help windows as their forms make them (shown here without their modal loop).
namespace
{
    class SecondaryWindowsTest : public ProgramTest
    {
    protected:
        static QWidget *open(runtime::WindowId window)
        {
            // EXPECT is used because the ASSERT macros work only in functions that return void,
            // and this one returns a pointer. After a failed load the code still goes on to the
            // lookup, so a caller that dereferences the result checks it first.
            EXPECT_TRUE(runtime::LoadWindow(window, std::nullopt, false));
            processEvents();
            return runtime::windowWidget(window);
        }

        static QRect centred(QSize size)
        {
            // The whole screen counts, not the area left free by a taskbar, and halves are cut to
            // whole pixels: on a 1920 by 1080 screen, 682 by 359 lands at x 619 and y 360 (721 /
            // 2).
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            return QRect((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
                         size.height());
        }
    };

    TEST_F(SecondaryWindowsTest, TheHelpWindowIsCentredWhiteWithoutItsOwnTaskbarButton)
    {
        QWidget *help = open(hw::Window);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->frameGeometry(), centred({682, 359}));
        EXPECT_EQ(help->windowTitle(), QString());
        EXPECT_EQ(help->windowHandle()->transientParent(), mainWindow()->windowHandle());
        EXPECT_FALSE(help->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(help->palette().color(QPalette::Window), QColor(Qt::white));

        auto *usage = static_cast<runtime::LabelControl *>(widget(hw::UsageLabel));
        EXPECT_EQ(usage->geometry(), QRect(32, 24, 624, 304));
        EXPECT_EQ(runtime::ReadTextProperty(hw::UsageLabel, runtime::prop::Text).size(), 470u);
        EXPECT_EQ(usage->font().pixelSize(), 19);
        // The usage label covers x 32 to 655 and y 24 to 327, so both small labels lie inside it
        // and the stacking order decides which is seen. The point (40, 300) below is in the usage
        // and contact labels alike.
        EXPECT_EQ(widget(hw::AuthorLabel)->geometry(), QRect(528, 288, 112, 24));
        EXPECT_EQ(widget(hw::ContactLabel)->geometry(), QRect(32, 288, 120, 24));
        // The author labels lie over the usage label.
        EXPECT_EQ(usage->parentWidget()->childAt(40, 300), widget(hw::ContactLabel));
    }

    TEST_F(SecondaryWindowsTest, TheRegistrationWindowShowsItsDesignValues)
    {
        QWidget *purchase = open(pw::Window);
        ASSERT_NE(purchase, nullptr);
        EXPECT_EQ(purchase->frameGeometry(), centred({624, 340}));
        EXPECT_FALSE(purchase->windowFlags() & Qt::WindowMaximizeButtonHint);
        // The amount, fees and NAV are the inputs of the "design values" row in FundFiguresTest,
        // where the figures they lead to can be looked up.
        const std::pair<runtime::UnitRef, const char *> texts[] = {
            {pw::NameBox, "QDII"},        {pw::CodeBox, "123456"}, {pw::AmountBox, "10000"},
            {pw::SubscriptionBox, "1.5"}, {pw::NavBox, "1"},       {pw::RedemptionBox, "0.5"}};
        for (const auto &[box, text] : texts)
            EXPECT_EQ(utf8(runtime::ReadTextProperty(box, runtime::prop::Text)), text);
        auto *combo = static_cast<QComboBox *>(widget(pw::TypeCombo));
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->count(), 7);
        EXPECT_EQ(combo->currentText(), QStringLiteral("偏股型"));
        EXPECT_EQ(combo->itemText(6), QStringLiteral("理财型"));
    }

    TEST_F(SecondaryWindowsTest, TheFeeRateArrowsStandBetweenTheirBoxesAndThePercentSigns)
    {
        open(pw::Window);
        const std::pair<runtime::UnitRef, runtime::UnitRef> pairs[] = {{pw::SubscriptionBox, pw::SubscriptionPercent},
                                                                       {pw::RedemptionBox, pw::RedemptionPercent}};
        for (const auto &[box, percent] : pairs)
        {
            auto *edit = static_cast<runtime::EditBoxControl *>(widget(box));
            ASSERT_NE(edit->adjuster(), nullptr);
            const QRect arrows = edit->adjuster()->geometry();
            // right() is x + width - 1, hence the + 1: a box at x 100, 50 wide, has right() 149
            // and its arrows run from 150 to 167. The percent sign must then start at 168 or
            // later.
            EXPECT_EQ(arrows, QRect(edit->geometry().right() + 1, edit->y(), 18, edit->height()));
            EXPECT_LT(arrows.right(), widget(percent)->x());
        }
        EXPECT_EQ(static_cast<runtime::EditBoxControl *>(widget(pw::NavBox))->adjuster(), nullptr);
    }

    TEST_F(SecondaryWindowsTest, TheConfirmButtonShowsItsPictureAndCaptionColours)
    {
        open(pw::Window);
        auto *button = static_cast<runtime::PictureButton *>(widget(pw::ConfirmButton));
        EXPECT_EQ(button->text(), QStringLiteral("确定"));
        widget(pw::NameBox)->setFocus();
        EXPECT_EQ(button->currentCaptionColour(), QColor(0, 0, 0x80));
        button->setFocus();
        EXPECT_EQ(button->currentCaptionColour(), QColor(Qt::black));
        // The picture is drawn: the button has colours that neither its face nor its caption has.
        const QImage face = button->grab().toImage();
        std::set<QRgb> colours;
        // Only the left half is scanned, so a picture drawn further right would not count.
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width() / 2; ++x)
                colours.insert(face.pixel(x, y));
        EXPECT_GT(colours.size(), 20u);
    }

    TEST_F(SecondaryWindowsTest, TheKeyboardReachesTheBoxesComboAndButtonInFormOrder)
    {
        open(pw::Window);
        const runtime::UnitRef order[] = {pw::DateBox,   pw::NameBox,       pw::CodeBox,
                                          pw::TypeCombo, pw::AmountBox,     pw::SubscriptionBox,
                                          pw::NavBox,    pw::RedemptionBox, pw::ConfirmButton};
        for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        {
            // The chain is a ring that holds labels too, so widgets that take no focus are passed
            // over. Once a combo's own editor has been skipped nothing more is passed over: the
            // next unit has to follow it directly.
            QWidget *next = widget(order[i])->nextInFocusChain();
            while (next && next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            // A combo box's own editor sits in the chain right after the combo.
            if (next && next->parentWidget() == widget(order[i]))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, widget(order[i + 1])) << i;
        }
    }
}
