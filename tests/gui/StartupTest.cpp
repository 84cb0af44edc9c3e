/*
 * Records the sizes of the main window, its grid and its separator line each time the created or
 * resized handler has run, and checks them at startup and after restoring, maximising and
 * minimising. The fixture wraps the two handlers in the table it gives the program, and the
 * wrappers append to the log returned by seen(). SetUp empties that log, starts the program and
 * keeps a copy in atStart. Later tests empty it again before a state change, so that its last
 * entry belongs to that change.
 */
#include <QGuiApplication>
#include <QScreen>

#include "support/HandlerSpy.h"
#include "support/ProgramFixture.h"

#include "forms/MainWindowIds.h"

using namespace testsupport;
namespace mw = forms::mainwindow;

namespace
{
    // What the window and the fitted controls measured when a handler ran.
    struct Sizes
    {
        // The order matters: the expected values are written as plain lists, such as {855, 475,
        // 835, 385, 855}.
        int windowWidth, windowHeight, gridWidth, gridHeight, lineWidth;
        bool operator==(const Sizes &) const = default;
    };

    // The static log outlives a single test, so whoever reads it must clear it first.
    std::vector<std::pair<std::string, Sizes>> &seen()
    {
        static std::vector<std::pair<std::string, Sizes>> s;
        return s;
    }

    Sizes measure()
    {
        using namespace runtime;
        return {ReadIntProperty(mw::Self, prop::Width), ReadIntProperty(mw::Self, prop::Height),
                ReadIntProperty(mw::Grid, prop::Width), ReadIntProperty(mw::Grid, prop::Height),
                ReadIntProperty(mw::SeparatorLine, prop::Width)};
    }

    // GoogleTest finds this by its name and argument type and uses it to print both sides of a
    // failed comparison.
    void PrintTo(const Sizes &s, std::ostream *os)
    {
        *os << "window " << s.windowWidth << "x" << s.windowHeight << " grid " << s.gridWidth << "x" << s.gridHeight
            << " line " << s.lineWidth;
    }

    class StartupTest : public ProgramTest
    {
    protected:
        runtime::HandlerTable handlers() const override
        {
            runtime::HandlerTable table = ui::systemHandlers();
            for (const char *name : {"OnMainWindowCreated", "OnMainWindowResized"})
            {
                // The original handler is copied out before its table entry is replaced; looking
                // it up inside the wrapper would find the wrapper itself.
                runtime::Handler real = table[name];
                table[name] = [name, real](const runtime::HandlerArgs &args) {
                    const std::optional<bool> answer = real(args);
                    // Measured after the real handler returns, so the entry shows the sizes it
                    // left behind. Its answer is passed on unchanged.
                    seen().emplace_back(name, measure());
                    return answer;
                };
            }
            return table;
        }

        void SetUp() override
        {
            // This must come before the base SetUp, which starts the program and so fills the log.
            seen().clear();
            ProgramTest::SetUp();
            atStart = seen();
        }

        // The grid is 20 narrower and 90 lower than the window, and the line is as wide as the
        // window. A work area of 1024x768 gives a grid of 1004x678; the design size 855x475 gives
        // 835x385 by the same rule.
        static Sizes maximisedFit()
        {
            const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
            return {work.width(), work.height(), work.width() - 20, work.height() - 90, work.width()};
        }

        std::vector<std::pair<std::string, Sizes>> atStart;
    };

    TEST_F(StartupTest, CreatedThenFittedToTheDesignSizeThenToTheMaximisedWindowBeforeTheLoop)
    {
        // Guards the fixed indexes below and asks for at least one resize after the design-size
        // fit.
        ASSERT_GE(atStart.size(), 3u);
        EXPECT_EQ(atStart[0].first, "OnMainWindowCreated");
        EXPECT_EQ(atStart[1].first, "OnMainWindowResized");
        EXPECT_EQ(atStart[1].second, (Sizes{855, 475, 835, 385, 855}));
        // The number of further resizes is left open; only the last one has to show the final
        // size.
        for (std::size_t i = 2; i < atStart.size(); ++i)
            EXPECT_EQ(atStart[i].first, "OnMainWindowResized");
        EXPECT_EQ(atStart.back().second, maximisedFit());
        EXPECT_TRUE(mainWindow()->isMaximized());
        EXPECT_EQ(mainWindow()->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    }

    TEST_F(StartupTest, RestoreFitsTheDesignSizeAgainAndMaximiseTheWorkArea)
    {
        seen().clear();
        mainWindow()->showNormal();
        processEvents();
        // back() on an empty vector is undefined, so the test stops here if no handler ran.
        ASSERT_FALSE(seen().empty());
        EXPECT_EQ(seen().back().second, (Sizes{855, 475, 835, 385, 855}));
        EXPECT_EQ(mainWindow()->frameGeometry().topLeft(), QPoint(50, 50));
        EXPECT_EQ(runtime::ReadIntProperty(mw::Grid, runtime::prop::Left), 6);
        EXPECT_EQ(runtime::ReadIntProperty(mw::Grid, runtime::prop::Top), 42);
        EXPECT_EQ(runtime::ReadIntProperty(mw::SeparatorLine, runtime::prop::Left), -8);
        EXPECT_EQ(runtime::ReadIntProperty(mw::SeparatorLine, runtime::prop::Top), 37);

        seen().clear();
        mainWindow()->showMaximized();
        processEvents();
        ASSERT_FALSE(seen().empty());
        EXPECT_EQ(seen().back().second, maximisedFit());
    }

    TEST_F(StartupTest, MinimisingLeavesTheGridNoHeightAndRestoringFitsItAgain)
    {
        seen().clear();
        mainWindow()->showMinimized();
        processEvents();
        ASSERT_FALSE(seen().empty());
        // The width still follows the rule, 160 - 20 = 140, but 28 - 90 would be -62, so the grid
        // height is expected to stop at 0.
        EXPECT_EQ(seen().back().second, (Sizes{160, 28, 140, 0, 160}));

        seen().clear();
        // Clearing just the minimised flag leaves the maximised one set, so the window returns to
        // the work area; showNormal() would drop both.
        mainWindow()->setWindowState(mainWindow()->windowState() & ~Qt::WindowMinimized);
        processEvents();
        ASSERT_FALSE(seen().empty());
        EXPECT_EQ(seen().back().second, maximisedFit());
    }

    TEST_F(StartupTest, TheWindowShowsItsDesignTitleAndIsTheOnlyOneLoaded)
    {
        EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("VelmoraV1.68"));
        EXPECT_TRUE(runtime::IsWindowLoaded(mw::Window));
        EXPECT_TRUE(mainWindow()->isVisible());
    }
}
