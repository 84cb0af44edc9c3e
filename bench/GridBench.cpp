#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include "runtime/GridRegistry.h"
#include "runtime/GridView.h"

namespace
{
    constexpr int DataRows = 100000;
    constexpr runtime::UnitRef Grid{1, 2};

    std::string cellText(int row, int column)
    {
        return column == 0 ? "2024年" + std::to_string(row % 12 + 1) + "月1日" : std::to_string(row * 10 + column) + ".25";
    }

    // Fills the grid as opening a fund does: the row count, then every cell through SetCellData.
    void fill(runtime::UnitRef grid)
    {
        runtime::setGridRowCount(grid, DataRows + 2);
        for (int row = 2; row < DataRows + 2; ++row)
            for (int column = 0; column < 10; ++column)
                runtime::SetCellData(grid, row, column, 1, cellText(row, column));
    }

    std::unique_ptr<runtime::GridView> makeGrid()
    {
        auto view = std::make_unique<runtime::GridView>();
        view->resize(1260, 700);
        view->show();
        runtime::registerGrid(Grid, view.get());
        return view;
    }

    void BM_FillHundredThousandRows(benchmark::State &state)
    {
        for (auto _ : state) {
            state.PauseTiming();
            auto view = makeGrid();
            state.ResumeTiming();
            fill(Grid);
            QApplication::processEvents();
            state.PauseTiming();
            runtime::unregisterGrid(Grid);
            view.reset();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * DataRows * 10);
    }
    BENCHMARK(BM_FillHundredThousandRows)->Unit(benchmark::kMillisecond);

    void BM_PaintOneScreenOfHundredThousandRows(benchmark::State &state)
    {
        auto view = makeGrid();
        fill(Grid);
        QApplication::processEvents();
        QScrollBar *bar = view->verticalScrollBar();
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        int step = 0;
        for (auto _ : state) {
            bar->setValue(bar->maximum() / 2 + (step++ % 50) * 24); // a new screen each time
            view->viewport()->render(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
        runtime::unregisterGrid(Grid);
    }
    BENCHMARK(BM_PaintOneScreenOfHundredThousandRows)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
