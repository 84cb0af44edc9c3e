/*
 * Lets runtime tests load small forms and observe which handlers the runtime calls. Each handler
 * from probeHandlers first records its call in the list shared with HandlerSpy.h, then runs the
 * action a test stored under its name. Only mayClose can return an answer, the one set through
 * mayCloseAnswer. ProbeTest reinitializes the runtime and empties this shared state before each
 * test, so a test sets its actions and answer after SetUp and before triggering the event.
 */
#pragma once

// Small forms of the runtime's own tests (tests/data/forms), bound to handlers that record
// every call and may act or answer as a test says.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/RuntimeQt.h"
#include "support/HandlerSpy.h"

namespace testsupport
{
    namespace probe
    {
        constexpr runtime::WindowId Window = 0x52000001;
        constexpr runtime::UnitRef Self{Window, 0x06000001};
        constexpr runtime::UnitRef Label{Window, 0x16000001};
        constexpr runtime::UnitRef Edit{Window, 0x16000002};
        constexpr runtime::UnitRef Combo{Window, 0x16000003};
        constexpr runtime::UnitRef Button{Window, 0x16000004};
        constexpr runtime::UnitRef Line{Window, 0x16000005};
        constexpr runtime::UnitRef Bar{Window, 0x16000006};
        constexpr runtime::UnitRef Tools{Window, 0x16000007};
        constexpr runtime::UnitRef OpenDialog{Window, 0x16000008};
        constexpr runtime::UnitRef SaveDialog{Window, 0x16000009};
        constexpr runtime::UnitRef Grid{Window, 0x1600000a};
        // Menu entries are bare unit ids, without the window that a UnitRef carries.
        constexpr runtime::UnitId MenuTitle = 0x26000001;
        constexpr runtime::UnitId Item = 0x26000002;
        constexpr runtime::UnitId Greyed = 0x26000004;
        constexpr runtime::UnitId Checked = 0x26000005;

        constexpr runtime::WindowId Dialog = 0x52000002;
        constexpr runtime::UnitRef DialogEdit{Dialog, 0x16000101};
        constexpr runtime::WindowId Plain = 0x52000003;
    }

    // What a probe handler does besides being recorded, and what it answers.
    inline std::map<std::string, std::function<void()>> &probeActions()
    {
        // A static local of an inline function is one object for the whole program, so tests and
        // handlers see the same map.
        static std::map<std::string, std::function<void()>> actions;
        return actions;
    }
    inline std::optional<bool> &mayCloseAnswer()
    {
        static std::optional<bool> answer;
        return answer;
    }

    inline runtime::HandlerTable probeHandlers()
    {
        runtime::HandlerTable table;
        for (const char *name : {"created", "mayClose", "destroyed", "moved", "sizeChanged", "item", "greyed", "step",
                                 "button", "right", "tool", "edited", "dialogCreated"})
        {
            // The capture is a std::string so that the comparison with "mayClose" below compares
            // text, not pointers.
            table[name] = [name = std::string(name)](const runtime::HandlerArgs &args) -> std::optional<bool> {
                // Recorded before the action runs, so calls that the action itself causes come
                // later in the list.
                handlerCalls().push_back({name, args});
                const auto it = probeActions().find(name);
                // An empty std::function is skipped, because calling it would throw.
                if (it != probeActions().end() && it->second)
                    it->second();
                return name == "mayClose" ? mayCloseAnswer() : std::nullopt;
            };
        }
        return table;
    }

    // Every test starts with the probe forms read and no window loaded.
    class ProbeTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The macro must be a string literal, as it is joined to "/forms" at compile time.
            runtime::InitializeRuntimeFromFolder(QStringLiteral(FUNDLEDGER_TEST_DATA "/forms"), probeHandlers());
            // Cleared after initializing, so that a test's list holds no calls from before it
            // began.
            handlerCalls().clear();
            probeActions().clear();
            mayCloseAnswer().reset();
        }

        void TearDown() override
        {
            // Windows go first, while the actions are still in place for handlers called during
            // destruction.
            runtime::DestroyAllWindows();
            probeActions().clear();
        }

        static void processEvents()
        {
            for (int i = 0; i < 3; ++i)
            {
                // processEvents alone does not deliver deferred deletes posted outside an event
                // loop, so they are sent explicitly. Several rounds are run because handling one
                // event can post another.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }

        static std::vector<std::string> calledNames()
        {
            std::vector<std::string> names;
            for (const HandlerCall &c : handlerCalls())
                names.push_back(c.name);
            return names;
        }

        static QWidget *load(runtime::WindowId window)
        {
            // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
            // After a failed load the result may be null.
            EXPECT_TRUE(runtime::LoadWindow(window, std::nullopt, false));
            QWidget *w = runtime::windowWidget(window);
            if (w)
            {
                w->activateWindow();
                QApplication::setActiveWindow(w);
            }
            processEvents();
            return w;
        }
    };
}
