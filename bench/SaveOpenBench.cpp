/*
 * Starts the whole program without a display and drives its save and open handlers, with dialogs
 * answered by code. The benchmarks share one running Program, which main creates before they run.
 * fundFile puts a generated fund in the grid and saves it once per row count; the open and raw
 * benchmarks work on that file, while the SQLite ones use records parsed from the same cell texts.
 * The reporter collects the times and compares them when all runs are over.
 */
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "SqliteFundTable.h"
#include "app/ProgramEntry.h"
#include "forms/MainWindowIds.h"
#include "ledger/LedgerLayout.h"
#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"
#include "runtime/Runtime.h"
#include "runtime/RuntimeQt.h"
#include "ui/GlobalState.h"
#include "ui/Handlers.h"
#include "ui/LedgerGrid.h"
#include "ui/OpenCommand.h"
#include "ui/SaveCommands.h"

// Saving and opening a fund through the real handlers, against writing and reading the same
// bytes raw: the floor that no save or open can go under; and against SQLite holding the same
// records, written in one transaction: what a user might keep a fund in instead.
namespace
{
    namespace mw = forms::mainwindow;

    // Stands in for the user: a message box is answered with OK and a file dialog with path, at
    // once, so no handler waits for input. Saving and opening get the same answer, so path has to
    // be set before a handler that may ask for a file.
    class AnsweringSeam : public runtime::ModalSeam
    {
    public:
        std::string path; // GBK
        int messageBox(const std::string &, int, const std::string &) override { return runtime::msgbox::AnswerOk; }
        std::optional<std::string> fileDialog(const runtime::FileDialogRequest &) override { return path; }
        bool openWebAddress(const std::string &) override { return true; }
    };

    // The runtime is given the address of seam, so this object has to stay in place for as long as
    // handlers can run. main keeps it as a local until its end.
    struct Program
    {
        QTemporaryDir folder;
        AnsweringSeam seam;

        Program()
        {
            // The directory and the seam are set before the runtime starts, so that start-up
            // already runs with the temporary folder and the prepared answers.
            runtime::SetProgramDirectoryForTesting(runtime::gbkFromUtf8(folder.path().toStdString()));
            runtime::SetModalSeam(&seam);
            runtime::InitializeRuntime(ui::systemHandlers());
            app::InitGlobals();
            runtime::LoadStartWindow(mw::Window);
            QApplication::processEvents();
        }

        std::string fundPath(int rows, const char *extension = ".dat") const
        {
            // For 250 rows this is databases/fund250.dat under the temporary folder, in UTF-8.
            // Callers convert it to GBK before handing it to the handlers and use it as it is for
            // system calls and SQLite.
            return folder.path().toStdString() + "/databases/fund" + std::to_string(rows) + extension;
        }
    };

    Program *program = nullptr;

    const std::string fundName = "QDII";
    const std::string fundCode = "123456";

    // A row as the purchase and the day rows leave it in the grid.
    std::array<std::string, 10> cellsOfRow(int row)
    {
        // to_string writes six decimals, so row 2 gives "1.020000". The values repeat every 97
        // rows.
        const std::string nav = std::to_string(1 + (row % 97) / 100.0);
        // Row 2, the first data row, is the purchase and the only one with an amount, rates and
        // units. Later rows leave those four cells empty.
        return {GBK("2015年7月16日"),
                row == 2 ? "10000" : "",
                row == 2 ? "1.5" : "",
                row == 2 ? "0.5" : "",
                row == 2 ? "9850" : "",
                nav,
                "10780.83",
                "-490.04",
                "290.79",
                ""};
    }

    void showFund(int dataRows)
    {
        // Two header rows come on top of the data: 250 data rows make 252 in all, with data in
        // rows 2 to 251.
        runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount, dataRows + 2);
        ui::applyHeaderGeometry();
        // The title in row 0 carries name, code and type together, as the data rows have no
        // columns for them.
        runtime::SetCellData(mw::Grid, 0, 1, runtime::cellkind::Text,
                             ledger::composeTitle({fundName, fundCode, GBK("偏股型")}));
        for (int row = 2; row < dataRows + 2; ++row)
        {
            const auto cells = cellsOfRow(row);
            for (int column = 0; column < 10; ++column)
                runtime::SetCellData(mw::Grid, row, column, runtime::cellkind::Text, cells[column]);
        }
        QApplication::processEvents();
    }

    // The records the save makes of those rows, read as the save reads its cells.
    bench::Fund fundRecords(int dataRows)
    {
        bench::Fund fund{fundName, fundCode, GBK("偏股型"), {}};
        for (int row = 2; row < dataRows + 2; ++row)
        {
            const auto cells = cellsOfRow(row);
            bench::FundRow &record = fund.rows.emplace_back();
            record.date = cells[ledger::column::Date];
            record.amount = static_cast<int>(ledger::ToNumber(cells[ledger::column::Amount]));
            // Relies on the seven number columns standing side by side from SubscriptionRate on,
            // in the order of FundRow::numbers.
            for (int j = 0; j < 7; ++j)
                record.numbers[j] = ledger::ToNumber(cells[ledger::column::SubscriptionRate + j]);
            record.remark = cells[ledger::column::Remark];
        }
        return fund;
    }

    // The fund file of that many rows, saved once through the handlers.
    const std::string &fundFile(int dataRows)
    {
        // Keeps the path for each row count, so the benchmarks sharing a size cause only one save.
        // The reference returned stays valid, because adding to a std::map doesn't move its
        // entries.
        static std::map<int, std::string> made;
        auto it = made.find(dataRows);
        if (it != made.end())
            return it->second;
        showFund(dataRows);
        // The answer to the file dialog and the save mode are both in place before SaveFundFile
        // runs, since it is called with no arguments.
        program->seam.path = runtime::gbkFromUtf8(program->fundPath(dataRows));
        ui::saveMode = ui::savemode::NewFund;
        ui::SaveFundFile();
        return made.emplace(dataRows, program->fundPath(dataRows)).first->second;
    }

    std::string readAll(const std::string &path)
    {
        std::string bytes;
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return bytes;
        char buffer[1 << 16];
        ssize_t n;
        // A read of 0 is the end of the file and -1 an error; both end the loop, and the bytes
        // read so far are returned.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return bytes;
    }

    void BM_SaveThroughHandlers(benchmark::State &state)
    {
        const int rows = static_cast<int>(state.range(0));
        const std::string path = fundFile(rows);
        // fundFile returns at once for a size already saved, and the grid may then still show a
        // fund of another size. Filling it again makes sure the save measured has the right number
        // of rows.
        showFund(rows);
        ui::setCurrentFilePath(runtime::gbkFromUtf8(path));
        for (auto _ : state)
        {
            ui::OnFileSave();
            // Events the save leaves pending are handled inside the timing, so their cost counts
            // as part of the save.
            QApplication::processEvents();
        }
        state.SetItemsProcessed(state.iterations() * rows);
    }

    // The same bytes written beside the file, flushed and renamed over it, as the save finishes.
    void BM_SaveRawBytes(benchmark::State &state)
    {
        const int rows = static_cast<int>(state.range(0));
        const std::string path = fundFile(rows);
        // The content is read before the loop, so only the writing is timed.
        const std::string bytes = readAll(path);
        // In the same folder as the fund file, so that the rename stays within one file system and
        // can replace the file in one step.
        const std::string temporary = path + ".raw";
        for (auto _ : state)
        {
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())
                || ::fsync(fd) != 0)
                state.SkipWithError("raw write failed");
            ::close(fd);
            ::rename(temporary.c_str(), path.c_str());
        }
        state.SetItemsProcessed(state.iterations() * rows);
    }

    void BM_OpenThroughHandlers(benchmark::State &state)
    {
        const int rows = static_cast<int>(state.range(0));
        // Set for every run, as the seam may still hold the path of the size saved last.
        program->seam.path = runtime::gbkFromUtf8(fundFile(rows));
        for (auto _ : state)
        {
            ui::OpenFundFile();
            QApplication::processEvents();
        }
        state.SetItemsProcessed(state.iterations() * rows);
    }

    void BM_OpenRawBytes(benchmark::State &state)
    {
        const int rows = static_cast<int>(state.range(0));
        const std::string path = fundFile(rows);
        for (auto _ : state)
            benchmark::DoNotOptimize(readAll(path));
        state.SetItemsProcessed(state.iterations() * rows);
    }

    void BM_SaveSqlite(benchmark::State &state)
    {
        const int rows = static_cast<int>(state.range(0));
        // The cell texts are turned into numbers here, outside the timing, so SQLite is measured
        // on records that are ready to write.
        const bench::Fund fund = fundRecords(rows);
        const std::string path = program->fundPath(rows, ".sqlite");
        for (auto _ : state)
        {
            const auto db = bench::openSqliteFundTable(path, bench::SqliteSync::Full);
            if (!db || !bench::writeSqliteFund(db.get(), fund))
            {
                state.SkipWithError("SQLite write failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * rows);
    }

    void BM_OpenSqlite(benchmark::State &state)
    {
        const int rows = static_cast<int>(state.range(0));
        const std::string path = program->fundPath(rows, ".sqlite");
        // Writes the table itself, so the benchmark also works when a filter leaves BM_SaveSqlite
        // out.
        if (const auto db = bench::openSqliteFundTable(path, bench::SqliteSync::Full))
            bench::writeSqliteFund(db.get(), fundRecords(rows));
        bench::Fund fund;
        for (auto _ : state)
        {
            const auto db = bench::openSqliteFundTable(path, bench::SqliteSync::Full);
            // The null check comes first, so a failed open never reaches the read. The row count
            // makes an incomplete table an error, not a fast result.
            if (!db || !bench::readSqliteFund(db.get(), fund) || fund.rows.size() != static_cast<std::size_t>(rows))
            {
                state.SkipWithError("SQLite read failed");
                break;
            }
            benchmark::DoNotOptimize(fund);
        }
        state.SetItemsProcessed(state.iterations() * rows);
    }

    void rowCounts(benchmark::internal::Benchmark *b)
    {
        // Real time is used because a save spends part of its time waiting for the disk, which CPU
        // time leaves out. It also adds "/real_time" to the run names, which the reporter's lookup
        // depends on.
        b->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    BENCHMARK(BM_SaveThroughHandlers)->Apply(rowCounts);
    BENCHMARK(BM_SaveRawBytes)->Apply(rowCounts);
    BENCHMARK(BM_SaveSqlite)->Apply(rowCounts);
    BENCHMARK(BM_OpenThroughHandlers)->Apply(rowCounts);
    BENCHMARK(BM_OpenRawBytes)->Apply(rowCounts);
    BENCHMARK(BM_OpenSqlite)->Apply(rowCounts);

    // Prints each handler's time as a multiple of the raw and of the SQLite time for the same rows.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &run : runs)
            {
                // Aggregates and failed runs are left out. A later run of the same name replaces
                // the earlier one.
                if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                    m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }

        // The library calls this once all runs are reported, so every time that will be known is
        // in m_times by now.
        void Finalize() override
        {
            ConsoleReporter::Finalize();
            for (const char *what : {"Save", "Open"})
            {
                // The same sizes as in rowCounts; a size added there needs adding here to be
                // printed.
                for (const int rows : {250, 2500, 100000})
                {
                    const auto time = [&](const char *kind) {
                        // The key has to equal the library's full run name, for example
                        // BM_SaveRawBytes/2500/real_time.
                        const auto found = m_times.find(std::string("BM_") + what + kind + "/" + std::to_string(rows)
                                                        + "/real_time");
                        return found == m_times.end() ? 0.0 : found->second;
                    };
                    const double handler = time("ThroughHandlers"), raw = time("RawBytes"), sqlite = time("Sqlite");
                    // A time not recorded comes back as 0, and one missing value drops the line,
                    // so nothing is divided by zero.
                    if (handler <= 0 || raw <= 0 || sqlite <= 0)
                        continue;
                    // With 12 ms through the handlers, 3 ms raw and 8 ms for SQLite, the ratios
                    // printed are 4.0 and 1.50.
                    std::printf("%s %6d rows: %9.3f ms through the handlers, %8.3f ms raw, %8.3f ms SQLite;"
                                " handlers/raw %.1f, handlers/SQLite %.2f\n",
                                what, rows, handler, raw, sqlite, handler / raw, handler / sqlite);
                }
            }
        }

    private:
        std::map<std::string, double> m_times;
    };
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Created after QApplication, because its constructor loads the start window and handles
    // events.
    Program started;
    program = &started;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Windows and globals are released by hand while QApplication and the Program still exist.
    // This main doesn't register FreeGlobals as an exit callback, as ProgramEntry does, so it
    // calls it directly.
    runtime::DestroyAllWindows();
    app::FreeGlobals();
    return 0;
}
