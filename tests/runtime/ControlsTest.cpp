/*
 * Drives the runtime's controls through a loaded probe form and checks what the user would see and
 * which handlers run. The fixture loads the window and then empties the shared list of handler
 * calls, so a test reads back only the calls made after that point. Tests look widgets up by unit
 * id, change them through property writes or simulated clicks and keys, and compare the result
 * with the list or the widget's state. Because the list keeps growing, a test that checks it twice
 * has to clear it in between.
 */
#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "runtime/AdjusterArrows.h"
#include "runtime/EditBoxControl.h"
#include "runtime/LabelControl.h"
#include "runtime/PictureButton.h"
#include "runtime/ProgressBarControl.h"
#include "support/ProbeForms.h"

using namespace testsupport;

namespace
{
    class ControlsTest : public ProbeTest
    {
    protected:
        // The base set-up comes before the load, and the clearing comes last so that calls
        // recorded while the form loads don't count in a test.
        void SetUp() override
        {
            ProbeTest::SetUp();
            window = load(probe::Window);
            handlerCalls().clear();
        }

        QWidget *window = nullptr;
    };

    // Counts the paint events sent to the widgets it is installed on as an event filter.
    class PaintCounter : public QObject
    {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False passes the event on, so the widget still paints while it is being counted.
            return false;
        }
    };

    // Needs one pixel of exactly this colour; a blended pixel at the edge of a letter doesn't
    // count.
    bool hasColour(const QImage &image, const QColor &colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    TEST_F(ControlsTest, AdjusterArrowsStandAgainstTheBoxAndOnlyRaiseTheirStep)
    {
        auto *edit = static_cast<runtime::EditBoxControl *>(runtime::unitWidget(probe::Edit));
        runtime::AdjusterArrows *arrows = edit->adjuster();
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->geometry(), QRect(90, 70, 18, 20));
        // Up, down, up gives steps 1, -1, 1. The text stays "1.5", so a click only reports its
        // step and changing the number is left to the handler.
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        EXPECT_EQ(handlerCalls(), (std::vector<HandlerCall>{{"step", {1}}, {"step", {-1}}, {"step", {1}}}));
        EXPECT_EQ(edit->text(), QStringLiteral("1.5"));

        // Both writes name the box, not the arrows. Moving it to 20 takes the arrows from x 90 to
        // x 100, and hiding it hides them too.
        runtime::WriteUnitProperty(probe::Edit, runtime::prop::Left, 20);
        runtime::WriteUnitProperty(probe::Edit, runtime::prop::Visible, 0);
        EXPECT_EQ(arrows->geometry(), QRect(100, 70, 18, 20));
        EXPECT_FALSE(arrows->isVisible());
    }

    TEST_F(ControlsTest, TheProgressBarKeepsEveryPositionButPaintsAtMostOnceAFrameOverNothingElse)
    {
        auto *bar = static_cast<runtime::ProgressBarControl *>(runtime::unitWidget(probe::Bar));
        // The bar reads its time from this variable, so the test decides exactly when a frame has
        // passed.
        qint64 now = 1000;
        bar->setFrameClock([&now] { return now; });
        // Paints still pending from the load are handled before the counters go on, otherwise they
        // would be counted below.
        processEvents();
        PaintCounter barPaints, underPaints;
        bar->installEventFilter(&barPaints);
        bar->parentWidget()->installEventFilter(&underPaints);

        // As a save does it, all inside one handler: position 0, shown, then step after step.
        runtime::WriteUnitProperty(probe::Bar, runtime::prop::ProgressPosition, 0);
        runtime::WriteUnitProperty(probe::Bar, runtime::prop::Visible, 1);
        // The positions run past the bar's end on purpose: the property reads back 150, while the
        // value drawn stops at 100.
        for (int position = 1; position <= 150; ++position)
        {
            runtime::WriteUnitProperty(probe::Bar, runtime::prop::ProgressPosition, position);
            EXPECT_EQ(runtime::ReadIntProperty(probe::Bar, runtime::prop::ProgressPosition), position);
        }
        EXPECT_EQ(barPaints.paints, 1); // the first value once shown; the clock stood still after it
        EXPECT_EQ(bar->value(), 100);

        // The last paint was at 1000. One millisecond short of the interval nothing is painted; at
        // exactly the interval the write paints at once.
        now += runtime::ProgressBarControl::FrameIntervalMs - 1;
        runtime::WriteUnitProperty(probe::Bar, runtime::prop::ProgressPosition, 0);
        EXPECT_EQ(barPaints.paints, 1);
        now += 1;
        runtime::WriteUnitProperty(probe::Bar, runtime::prop::ProgressPosition, 40);
        EXPECT_EQ(barPaints.paints, 2);

        // A value held back by the pace still shows once the event loop runs.
        runtime::WriteUnitProperty(probe::Bar, runtime::prop::ProgressPosition, 70);
        // The clock has not moved since 40 was painted, so 70 waits for the event loop.
        EXPECT_EQ(barPaints.paints, 2);
        processEvents();
        EXPECT_EQ(barPaints.paints, 3);
        EXPECT_EQ(bar->value(), 70);
        // A paint of the parent would mean the bar lets its background be redrawn with each step,
        // which would flicker.
        EXPECT_EQ(underPaints.paints, 0);

        // The counters are locals of this test, so they are taken off while both widgets still
        // exist.
        bar->removeEventFilter(&barPaints);
        bar->parentWidget()->removeEventFilter(&underPaints);
    }

    TEST_F(ControlsTest, ThePictureButtonsCaptionTakesItsHotColourWhenFocusedAndAClickRaisesItsEvent)
    {
        auto *button = static_cast<runtime::PictureButton *>(runtime::unitWidget(probe::Button));
        // Focus is put elsewhere first, so the normal colour is read from a button that surely
        // lacks it.
        runtime::unitWidget(probe::Edit)->setFocus();
        EXPECT_EQ(button->currentCaptionColour(), QColor(0, 0, 0x80));
        button->setFocus();
        EXPECT_EQ(button->currentCaptionColour(), QColor(0, 0, 0));
        QTest::mouseClick(button, Qt::LeftButton);
        // The left click passes no arguments. The right click passes its point, 5 and 6, and then
        // 1 with Control held down.
        QTest::mouseClick(button, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
        EXPECT_EQ(handlerCalls(), (std::vector<HandlerCall>{{"button", {}}, {"right", {5, 6, 1}}}));
    }

    TEST_F(ControlsTest, ALabelDrawsItsTextAsStoredWithItsShadowOverItsFill)
    {
        auto *label = static_cast<runtime::LabelControl *>(runtime::unitWidget(probe::Label));
        EXPECT_EQ(label->text(), QStringLiteral("a&b"));
        // At this size the strokes are thick enough to hold pixels of the pure colour, which the
        // exact comparison needs.
        label->setFont(QFont(label->font().family(), 20));
        const QImage image = label->grab().toImage();
        EXPECT_TRUE(hasColour(image, Qt::white));
        EXPECT_TRUE(hasColour(image, QColor(255, 0, 0)));
        EXPECT_TRUE(hasColour(image, Qt::black));
    }

    TEST_F(ControlsTest, ToolbarStateBitsGreyHideAndCheckAnEntry)
    {
        using namespace runtime::buttonstate;
        // Entry 1 has no button but still takes up an index, so the second button is entry 2.
        QToolButton *first = runtime::toolbarButton(probe::Tools, 0);
        QToolButton *second = runtime::toolbarButton(probe::Tools, 2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(runtime::toolbarButton(probe::Tools, 1), nullptr);
        EXPECT_EQ(runtime::GetButtonState(probe::Tools, 0), 0);
        EXPECT_EQ(runtime::GetButtonState(probe::Tools, 2), Disabled);
        EXPECT_FALSE(second->isEnabled());
        EXPECT_EQ(second->toolTip(), QStringLiteral("tip"));
        EXPECT_EQ(first->toolTip(), QString());

        // Bits can be added and removed together, and the state returns to 0 once both are gone.
        EXPECT_TRUE(runtime::AddButtonState(probe::Tools, 0, Disabled | Checked));
        EXPECT_FALSE(first->isEnabled());
        EXPECT_TRUE(first->isChecked());
        QTest::mouseClick(first, Qt::LeftButton);
        EXPECT_TRUE(handlerCalls().empty());
        EXPECT_TRUE(runtime::RemoveButtonState(probe::Tools, 0, Disabled | Checked));
        EXPECT_EQ(runtime::GetButtonState(probe::Tools, 0), 0);
        EXPECT_TRUE(runtime::AddButtonState(probe::Tools, 0, Hidden));
        EXPECT_TRUE(first->isHidden());
        EXPECT_TRUE(runtime::RemoveButtonState(probe::Tools, 0, Hidden));

        // This entry is loaded disabled, so its bit has to go before a click can reach its
        // handler. The handler then gets the entry's index, 2, not its place among the buttons.
        EXPECT_TRUE(runtime::RemoveButtonState(probe::Tools, 2, Disabled));
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::mouseClick(second, Qt::LeftButton);
        EXPECT_EQ(handlerCalls(), (std::vector<HandlerCall>{{"tool", {0}}, {"tool", {2}}}));

        // A missing entry gives false, or -1 when read, which can't be mistaken for 0, an entry
        // with no bits set.
        EXPECT_FALSE(runtime::AddButtonState(probe::Tools, 3, Disabled));
        EXPECT_FALSE(runtime::RemoveButtonState(probe::Tools, -1, Disabled));
        EXPECT_EQ(runtime::GetButtonState(probe::Tools, 3), -1);
    }

    TEST_F(ControlsTest, TheToolbarIsDockedAtTheTopAtFullWidth)
    {
        QWidget *tools = runtime::unitWidget(probe::Tools);
        // The position is relative to the parent, so the parent's own offset is checked as well:
        // it starts right below the menu bar.
        EXPECT_EQ(tools->pos(), QPoint(0, 0));
        EXPECT_EQ(tools->width(), tools->parentWidget()->width());
        EXPECT_EQ(tools->parentWidget()->y(), runtime::menuBarOf(probe::Window)->height());
    }

    TEST_F(ControlsTest, MenuCaptionsHaveNoMnemonicsAndKeysComeBeforeTheFocusedControl)
    {
        // Qt shows a doubled ampersand as one and underlines nothing; text after a tab goes in the
        // shortcut column.
        EXPECT_EQ(runtime::menuOf(probe::Window, probe::MenuTitle)->title(), QStringLiteral("A&&B_"));
        EXPECT_EQ(runtime::menuAction(probe::Window, probe::Greyed)->text(), QStringLiteral("Greyed\tDel"));

        auto *edit = static_cast<QLineEdit *>(runtime::unitWidget(probe::Edit));
        edit->setFocus();
        // With the cursor at the start, Delete would take the "1" of "1.5", which tells below
        // whether the box got the key.
        edit->setCursorPosition(0);
        // A line edit would select all its text on Ctrl+A, so the empty selection proves that the
        // menu took the key first.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(calledNames(), std::vector<std::string>{"item"});
        EXPECT_FALSE(edit->hasSelectedText());

        // A greyed item's key does nothing; the box has it.
        handlerCalls().clear();
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_TRUE(handlerCalls().empty());
        EXPECT_EQ(edit->text(), QStringLiteral(".5"));

        // Once the item is enabled the same key runs its handler, and the text stays as the
        // earlier Delete left it.
        runtime::WriteUnitProperty({probe::Window, probe::Greyed}, runtime::prop::MenuDisabled, 0);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(calledNames(), std::vector<std::string>{"greyed"});
        EXPECT_EQ(edit->text(), QStringLiteral(".5"));
    }

    TEST_F(ControlsTest, ThePopupMenuShowsTheMenusItemsBelowRightOfThePointerWithTheirStates)
    {
        // The position is read back because the platform may not put the pointer exactly where
        // asked.
        QCursor::setPos(window->mapToGlobal(QPoint(100, 100)));
        const QPoint pointer = QCursor::pos();
        QPoint shownAt;
        QList<bool> enabled;
        // Queued before the menu opens, since PopupMenu returns only after the popup has closed;
        // the timer fires while it is still up. Closing it here is what lets the test go on.
        QTimer::singleShot(0, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            shownAt = popup->pos();
            for (QAction *a : popup->actions())
                enabled << a->isEnabled();
            popup->actions().first()->trigger();
            popup->close();
        });
        runtime::PopupMenu(probe::Window, probe::MenuTitle);
        EXPECT_EQ(shownAt, pointer + QPoint(3, 3));
        EXPECT_EQ(enabled, (QList<bool>{true, true, false, true}));
        EXPECT_EQ(calledNames(), std::vector<std::string>{"item"});
    }
}
