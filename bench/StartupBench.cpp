// Start-up to the first shown main window, against a bare Qt window with the same widgets.

#include <map>
#include <string>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include "app/ProgramEntry.h"
#include "forms/MainWindowIds.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "runtime/RuntimeQt.h"
#include "ui/GlobalState.h"
#include "ui/Handlers.h"

namespace
{
    // Puts the globals back to their start values, because one process repeats the whole start-up
    // for each iteration. The pointers are only set to null, nothing is released here, so it
    // belongs after FreeGlobals and before InitGlobals.
    void resetGlobals()
    {
        ui::documentModified = 0;
        ui::saveMode = ui::savemode::ToCurrentFile;
        ui::appDirectory = nullptr;
        ui::currentFilePath = nullptr;
        ui::fundFieldDefs = nullptr;
    }

    // Times one start-up per iteration: globals, main window, then one pass over the event queue.
    void BM_ProgramMainWindow(benchmark::State &state)
    {
        for (auto _ : state)
        {
            resetGlobals();
            app::InitGlobals();
            runtime::LoadStartWindow(forms::mainwindow::Window);
            // Handles the events that loading the window queued, so their cost counts as part of
            // the start-up.
            QApplication::processEvents();
            benchmark::DoNotOptimize(runtime::windowWidget(forms::mainwindow::Window));
            // Teardown stays off the clock. The windows go before the globals, and the last event
            // pass empties the queue so that nothing left over is billed to the next iteration.
            state.PauseTiming();
            runtime::DestroyAllWindows();
            app::FreeGlobals();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    BENCHMARK(BM_ProgramMainWindow)->Unit(benchmark::kMillisecond);

    // The same widgets put together by hand: menus, a twelve-button toolbar, a ten-column table,
    // a progress bar and a line, shown maximised.
    void BM_BareQtWindow(benchmark::State &state)
    {
        for (auto _ : state)
        {
            auto *window = new QMainWindow;
            for (const char *title : {"File", "Edit", "Help"})
            {
                QMenu *menu = window->menuBar()->addMenu(QString::fromLatin1(title));
                // The shortcuts run from Ctrl+A (i = 0) to Ctrl+F (i = 5) and repeat in each menu;
                // they only add the cost of creating them.
                for (int i = 0; i < 6; ++i)
                    menu->addAction(QStringLiteral("item %1").arg(i), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i)));
            }
            auto *toolbar = window->addToolBar(QStringLiteral("tools"));
            toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            for (int i = 0; i < 12; ++i)
            {
                QImage image(16, 15, QImage::Format_ARGB32);
                image.fill(Qt::darkBlue);
                toolbar->addAction(QIcon(QPixmap::fromImage(image)), QStringLiteral("b%1").arg(i));
                // One separator per button makes 24 toolbar entries in all.
                toolbar->addSeparator();
            }
            auto *central = new QWidget;
            auto *table = new QTableWidget(2, 10, central);
            table->setGeometry(6, 42, 835, 385);
            // Row 0 merges columns 1 to 8 into one cell, like the ledger's title cell.
            table->setSpan(0, 1, 1, 8);
            auto *bar = new QProgressBar(central);
            bar->hide();
            auto *line = new QFrame(central);
            line->setFrameShape(QFrame::HLine);
            line->setGeometry(-8, 37, 855, 2);
            window->setCentralWidget(central);
            window->showMaximized();
            QApplication::processEvents();
            benchmark::DoNotOptimize(window);
            state.PauseTiming();
            // Qt's parent ownership takes the menus, the toolbar and the central widget with its
            // children along.
            delete window;
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond);

    // Prints the usual console table and keeps each benchmark's time by name, so that main can
    // form the ratio afterwards.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run> &runs) override
        {
            // A later run under the same name replaces the earlier time. Both benchmarks report in
            // milliseconds, so their quotient has no unit.
            for (const Run &run : runs)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns(runs);
        }
        double time(const std::string &name) const
        {
            auto it = m_times.find(name);
            // A benchmark that did not run, for instance because a filter left it out, reads as 0.
            return it == m_times.end() ? 0.0 : it->second;
        }

    private:
        std::map<std::string, double> m_times;
    };
}

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed, which chooses the platform plugin; a value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Serves as the program directory and is deleted when main returns, so files made at start-up
    // do not stay behind.
    QTemporaryDir folder;
    runtime::SetProgramDirectoryForTesting(runtime::gbkFromUtf8(folder.path().toStdString()));
    runtime::InitializeRuntime(ui::systemHandlers());

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.time("BM_BareQtWindow");
    // Without a bare time there is nothing to divide by and no ratio is printed. 30 ms against 20
    // ms prints 1.50.
    if (bare > 0)
        std::printf("main window / bare Qt window: %.2f\n", reporter.time("BM_ProgramMainWindow") / bare);
    benchmark::Shutdown();
    return 0;
}
