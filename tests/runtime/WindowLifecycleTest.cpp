/*
 * Follows probe windows from loading to destruction and checks which events their handlers
 * receive, and in what order. The tests steer this through shared helpers: probeActions() holds
 * code to run inside a named handler, mayCloseAnswer() sets the reply to a close request, and
 * calledNames() lists the handlers called so far. A typical test loads a window, clears the
 * recorded calls to drop the creation events, acts, and calls processEvents so that deferred work
 * is done before it checks.
 */
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "support/ProbeForms.h"

using namespace testsupport;

namespace
{
    using WindowLifecycleTest = ProbeTest;

    TEST_F(WindowLifecycleTest, CreationRaisesCreatedMovedSizeChangedBeforeTheWindowIsShown)
    {
        std::vector<bool> visible;
        std::vector<int> widths;
        // The actions must be in place before load, since these events are raised while it runs.
        for (const char *name : {"created", "moved", "sizeChanged"})
            probeActions()[name] = [&] {
                visible.push_back(runtime::windowWidget(probe::Window)->isVisible());
                widths.push_back(runtime::ReadIntProperty(probe::Self, runtime::prop::Width));
            };
        load(probe::Window);
        EXPECT_EQ(calledNames(), (std::vector<std::string>{"created", "moved", "sizeChanged"}));
        EXPECT_EQ(visible, (std::vector<bool>{false, false, false}));
        // The final width is already readable in the first event, though the window is still
        // hidden.
        EXPECT_EQ(widths, (std::vector<int>{400, 400, 400}));
        EXPECT_TRUE(runtime::windowWidget(probe::Window)->isVisible());
        EXPECT_EQ(runtime::windowWidget(probe::Window)->frameGeometry(), QRect(40, 30, 400, 300));
    }

    TEST_F(WindowLifecycleTest, AWindowDestroyedByItsCreatedHandlerRaisesNothingMore)
    {
        // With the second argument 1 the window is destroyed within the call, here in the middle
        // of its own creation. The moved and sizeChanged events must then be left out.
        probeActions()["created"] = [] { runtime::DestroyWindowOrUnit(probe::Window, 1); };
        runtime::LoadWindow(probe::Window, std::nullopt, false);
        processEvents();
        EXPECT_EQ(calledNames(), (std::vector<std::string>{"created", "destroyed"}));
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Window));
    }

    TEST_F(WindowLifecycleTest, AMayCloseAnswerOfFalseKeepsTheWindowAndNoneOrTrueLetsItGo)
    {
        for (std::optional<bool> answer :
             {std::optional<bool>(false), std::optional<bool>(), std::optional<bool>(true)})
        {
            load(probe::Window);
            // Drops the creation events, so that only those caused by close() are compared.
            handlerCalls().clear();
            mayCloseAnswer() = answer;
            runtime::windowWidget(probe::Window)->close();
            processEvents();
            // An empty optional isn't equal to one holding false, so a missing answer counts as
            // consent.
            const bool kept = answer == std::optional<bool>(false);
            EXPECT_EQ(runtime::IsWindowLoaded(probe::Window), kept);
            EXPECT_EQ(calledNames(),
                      (kept ? std::vector<std::string>{"mayClose"}
                            : std::vector<std::string>{"mayClose", "destroyed"}));
            // Removes the window that the false answer kept, so that each round starts with none
            // loaded.
            runtime::DestroyAllWindows();
        }
    }

    TEST_F(WindowLifecycleTest, TheDeferredCloseDestroysOnALaterTurnWithoutAskingAndOnlyOnce)
    {
        load(probe::Window);
        handlerCalls().clear();
        // Without a second argument the call only queues the destruction, so the window is still
        // loaded right after it. Two requests must produce one destroyed event, and mayClose isn't
        // raised.
        runtime::DestroyWindowOrUnit(probe::Window);
        runtime::DestroyWindowOrUnit(probe::Window);
        EXPECT_TRUE(runtime::IsWindowLoaded(probe::Window));
        processEvents();
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Window));
        EXPECT_EQ(calledNames(), std::vector<std::string>{"destroyed"});
    }

    TEST_F(WindowLifecycleTest, ADeferredCloseLeftOverFromAnEarlierWindowSparesTheNewOne)
    {
        load(probe::Window);
        // This request is still queued when the next line destroys the window at once and a new
        // one is loaded under the same identifier. It has to be tied to the window it was made
        // for; matched by identifier alone, it would take down the new one.
        runtime::DestroyWindowOrUnit(probe::Window);
        runtime::DestroyWindowOrUnit(probe::Window, 1);
        ASSERT_TRUE(runtime::LoadWindow(probe::Window, std::nullopt, false));
        processEvents();
        EXPECT_TRUE(runtime::IsWindowLoaded(probe::Window));
    }

    TEST_F(WindowLifecycleTest, AClosingRequestAfterTheHandlerPostedTheDeferredCloseDestroysOnce)
    {
        load(probe::Window);
        // The close request goes through and the queued destruction arrives as well, so two paths
        // lead to the end of one window; destroyed may be raised only once.
        probeActions()["mayClose"] = [] { runtime::DestroyWindowOrUnit(probe::Window); };
        handlerCalls().clear();
        runtime::windowWidget(probe::Window)->close();
        processEvents();
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Window));
        EXPECT_EQ(calledNames(), (std::vector<std::string>{"mayClose", "destroyed"}));
    }

    TEST_F(WindowLifecycleTest, AModalWindowDisablesTheOthersAndRestoresTheirRememberedStates)
    {
        QWidget *probeWindow = load(probe::Window);
        QWidget *plain = load(probe::Plain);
        // One window is disabled beforehand to tell restoring the old states from simply enabling
        // everything afterwards.
        plain->setEnabled(false);
        bool sawDisabled = false;
        // A modal LoadWindow returns only when its window is gone, so the checks are queued first
        // and run inside its event loop.
        QTimer::singleShot(0, [&] {
            sawDisabled = !probeWindow->isEnabled() && !plain->isEnabled()
                && runtime::windowWidget(probe::Dialog)->isEnabled();
            // Neither a close nor Esc may reach the disabled window's handler; the count of
            // mayClose below must be 0.
            probeWindow->close();
            QTest::keyClick(probeWindow, Qt::Key_Escape);
            // Ends the modal loop; without it the LoadWindow call below would not return.
            runtime::DestroyWindowOrUnit(probe::Dialog);
        });
        EXPECT_TRUE(runtime::LoadWindow(probe::Dialog, std::nullopt, true));
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Dialog));
        EXPECT_TRUE(sawDisabled);
        EXPECT_TRUE(probeWindow->isEnabled());
        EXPECT_FALSE(plain->isEnabled());
        const std::vector<std::string> names = calledNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "dialogCreated"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "mayClose"), 0);
        EXPECT_TRUE(runtime::IsWindowLoaded(probe::Window));
    }

    TEST_F(WindowLifecycleTest, AModalWindowOpensCentredOnTheScreen)
    {
        QRect shown;
        QTimer::singleShot(0, [&] {
            shown = runtime::windowWidget(probe::Dialog)->frameGeometry();
            runtime::DestroyWindowOrUnit(probe::Dialog);
        });
        runtime::LoadWindow(probe::Dialog, std::nullopt, true);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The whole screen counts, not just the area free of panels. On a 1920 by 1080 screen the
        // 200 by 100 frame would start at (860, 490).
        EXPECT_EQ(shown, QRect((screen.width() - 200) / 2, (screen.height() - 100) / 2, 200, 100));
    }

    TEST_F(WindowLifecycleTest, TheMessageLoopEndsWhenTheLastLoadedWindowIsDestroyed)
    {
        load(probe::Window);
        load(probe::Plain);
        // The first window goes early and the second about 20 ms later, so the loop has to survive
        // the first loss for the check in the second timer to run.
        QTimer::singleShot(0, [] { runtime::DestroyWindowOrUnit(probe::Plain); });
        QTimer::singleShot(20, [] {
            EXPECT_TRUE(runtime::IsWindowLoaded(probe::Window));
            runtime::DestroyWindowOrUnit(probe::Window);
        });
        runtime::RunMessageLoop();
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Window));
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Plain));
        runtime::RunMessageLoop(); // none loaded: returns at once
    }

    TEST_F(WindowLifecycleTest, EscIsACloseRequestWhereTheFormSaysSoUnlessTheGridIsEditing)
    {
        QWidget *w = load(probe::Window);
        handlerCalls().clear();
        // Refusing the close keeps the window, so that several key presses can be tried on it.
        mayCloseAnswer() = false;
        runtime::unitWidget(probe::Edit)->setFocus();
        QTest::keyClick(runtime::unitWidget(probe::Edit), Qt::Key_Escape);
        EXPECT_EQ(calledNames(), std::vector<std::string>{"mayClose"});

        handlerCalls().clear();
        // Esc with Shift or Ctrl held isn't a close request.
        QTest::keyClick(runtime::unitWidget(probe::Edit), Qt::Key_Escape, Qt::ShiftModifier);
        QTest::keyClick(runtime::unitWidget(probe::Edit), Qt::Key_Escape, Qt::ControlModifier);
        EXPECT_TRUE(handlerCalls().empty());

        auto *grid = static_cast<runtime::GridView *>(runtime::unitWidget(probe::Grid));
        runtime::SetCursorCell(probe::Grid, 1, 0);
        grid->setFocus();
        // F2 opens an editor in the cursor cell, which then has the focus, so the next Esc is sent
        // to the focus widget and not to the grid. That Esc only ends the edit; the one after it,
        // sent to the grid, asks to close.
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(grid->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        const std::vector<std::string> whileEditing = calledNames();
        EXPECT_EQ(std::count(whileEditing.begin(), whileEditing.end(), "mayClose"), 0);
        EXPECT_FALSE(grid->isEditing());
        handlerCalls().clear();
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_EQ(calledNames(), std::vector<std::string>{"mayClose"});

        // This form doesn't take Esc as a close request, so its window stays loaded.
        QWidget *plain = load(probe::Plain);
        handlerCalls().clear();
        QTest::keyClick(plain, Qt::Key_Escape);
        EXPECT_TRUE(runtime::IsWindowLoaded(probe::Plain));
        EXPECT_TRUE(w->isVisible());
    }

    TEST_F(WindowLifecycleTest, TheGridIsFoundThroughItsWindowUntilTheWindowIsDestroyed)
    {
        // Before the window is loaded there is no grid to find, and writing to a cell is refused.
        EXPECT_EQ(runtime::gridOf(probe::Grid), nullptr);
        EXPECT_FALSE(runtime::SetCellData(probe::Grid, 1, 0, runtime::cellkind::Text, "a"));
        load(probe::Window);
        EXPECT_EQ(runtime::gridOf(probe::Grid), runtime::unitWidget(probe::Grid));
        // A unit that isn't a grid gives null, and so does the grid's own unit number under
        // another window.
        EXPECT_EQ(runtime::gridOf(probe::Edit), nullptr);
        EXPECT_EQ(runtime::gridOf({probe::Plain, probe::Grid.unit}), nullptr);
        EXPECT_FALSE(runtime::SetCellData(probe::Edit, 1, 0, runtime::cellkind::Text, "a"));
        EXPECT_TRUE(runtime::SetCellData(probe::Grid, 1, 0, runtime::cellkind::Text, "a"));

        bool foundWhileDestroyed = false;
        // The destroyed handler must still be able to read the cells, so the event has to come
        // before the grid goes away.
        probeActions()["destroyed"] = [&] {
            foundWhileDestroyed = runtime::GetCellData(probe::Grid, 1, 0) == runtime::Value(std::string("a"));
        };
        runtime::DestroyWindowOrUnit(probe::Window, 1);
        EXPECT_TRUE(foundWhileDestroyed);
        EXPECT_EQ(runtime::gridOf(probe::Grid), nullptr);
        // Without a grid, a cell reads as false and the cursor row and row count as -1. An empty
        // cell in a loaded grid gives an empty Value instead, as the last check shows.
        EXPECT_EQ(runtime::GetCellData(probe::Grid, 1, 0), runtime::Value(false));
        EXPECT_EQ(runtime::GetCursorRow(probe::Grid), -1);
        EXPECT_EQ(runtime::gridRowCount(probe::Grid), -1);
        runtime::endOpenCellEdits(); // nothing loaded: nothing to end

        // The action refers to a local variable of this test; left in place, it could run when the
        // reloaded window is destroyed after that variable is gone.
        probeActions()["destroyed"] = nullptr;
        load(probe::Window);
        EXPECT_EQ(runtime::GetCellData(probe::Grid, 1, 0), runtime::Value());
    }

    TEST_F(WindowLifecycleTest, ExitCallbacksRunOnceEachInRegistrationOrder)
    {
        // Static, so that the lambdas can reach it without a capture; one with a capture wouldn't
        // convert to a plain function pointer. It outlives the test, hence the clear before use.
        static std::vector<int> ran;
        ran.clear();
        runtime::RegisterExitCallback([] { ran.push_back(1); });
        runtime::RegisterExitCallback(+[] { ran.push_back(2); });
        void (*third)() = [] { ran.push_back(3); };
        runtime::RegisterExitCallback(third);
        // Registering the same function twice must lead to one call, so 3 appears once in the
        // result.
        runtime::RegisterExitCallback(third);
        load(probe::Window);
        runtime::ShutDownRuntime();
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
        EXPECT_FALSE(runtime::IsWindowLoaded(probe::Window));
        // A second shutdown must not run the callbacks again.
        runtime::ShutDownRuntime();
        EXPECT_EQ(ran.size(), 3u);
    }
}
