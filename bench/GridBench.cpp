/*
 * Times filling a grid with 100000 rows of text and painting one screen of it at changing scroll
 * positions. The form with the single grid is written to a temporary folder and read by the
 * runtime before the benchmarks start, because makeGrid loads its window from there. Both
 * benchmarks fill the grid through the runtime's cell operations and destroy the windows
 * afterwards, so that each starts from a new grid.
 */
#include <optional>
#include <string>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "runtime/GridUnits.h"
#include "runtime/GridView.h"
#include "runtime/RuntimeQt.h"

namespace
{
    constexpr int DataRows = 100000;
    constexpr runtime::WindowId Window = 0x52000001;
    // Both ids have to agree with those in GridForm below, or makeGrid finds no grid and stops the
    // bench.
    constexpr runtime::UnitRef Grid{Window, 0x16000001};

    // The grid operations find a grid through its loaded window: one that holds only a grid of the
    // default design.
    constexpr char GridForm[] = R"({
      "window": {"name": "Bench", "id": "0x52000001", "unit": "0x06000001", "rect": [0, 0, 1300, 760]},
      "controls": [{"name": "grid", "kind": "Grid", "id": "0x16000001", "rect": [0, 0, 1260, 700]}]
    })";

    void readGridForm()
    {
        // The folder is deleted when this function returns, so the form must be read before then.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Bench.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(GridForm) < 0)
            qFatal("cannot write the bench form");
        file.close();
        runtime::InitializeRuntimeFromFolder(folder.path(), {});
    }

    std::string cellText(int row, int column)
    {
        // Row 13 gives "2024年2月1日" in column 0 and "133.25" in column 3.
        return column == 0 ? "2024年" + std::to_string(row % 12 + 1) + "月1日"
                           : std::to_string(row * 10 + column) + ".25";
    }

    // Fills the grid as opening a fund does: the row count, then every cell through SetCellData.
    void fill(runtime::UnitRef grid)
    {
        // Rows 0 and 1 are left empty for the header; data starts at row 2.
        runtime::setGridRowCount(grid, DataRows + 2);
        for (int row = 2; row < DataRows + 2; ++row)
            for (int column = 0; column < 10; ++column)
                runtime::SetCellData(grid, row, column, runtime::cellkind::Text, cellText(row, column));
    }

    runtime::GridView *makeGrid()
    {
        runtime::LoadWindow(Window, std::nullopt, false);
        runtime::GridView *view = runtime::gridOf(Grid);
        if (!view)
            qFatal("the bench window has no grid");
        return view;
    }

    void BM_FillHundredThousandRows(benchmark::State &state)
    {
        for (auto _ : state)
        {
            // Loading and destroying the window stay outside the timing, while the events the fill
            // leaves pending are handled inside it.
            state.PauseTiming();
            makeGrid();
            state.ResumeTiming();
            fill(Grid);
            QApplication::processEvents();
            state.PauseTiming();
            runtime::DestroyAllWindows();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * DataRows * 10);
    }
    BENCHMARK(BM_FillHundredThousandRows)->Unit(benchmark::kMillisecond);

    void BM_PaintOneScreenOfHundredThousandRows(benchmark::State &state)
    {
        runtime::GridView *view = makeGrid();
        fill(Grid);
        QApplication::processEvents();
        QScrollBar *bar = view->verticalScrollBar();
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        int step = 0;
        for (auto _ : state)
        {
            // Goes through 50 positions from the middle, at offsets 0 to 1176, and then starts
            // over.
            bar->setValue(bar->maximum() / 2 + (step++ % 50) * 24); // a new screen each time
            view->viewport()->render(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
        runtime::DestroyAllWindows();
    }
    BENCHMARK(BM_PaintOneScreenOfHundredThousandRows)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    readGridForm();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
