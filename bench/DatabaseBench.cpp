// Writing and reading fund records through the database facility, against the same bytes written and
// read raw, and against SQLite holding the same 13-field records. Prints the ratios at the end.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "SqliteFundTable.h"
#include "runtime/Gbk.h"
#include "store/Database.h"
#include "store/FieldInf.h"

namespace
{
    using bench::Fund;
    using bench::FundRow;

    // The same n gives the same rows each time, so every store is measured on equal data. Only row
    // 0 carries a purchase amount, and every third row, from row 0 on, has a remark.
    Fund makeFund(int n)
    {
        Fund fund{"QDII", "123456", GBK("偏股型"), {}};
        fund.rows.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            // The value cycles through 97 steps from 1.00 to 1.96. For i = 100 the remainder is 3,
            // so nav is 1.03 and the balance below is 9850 * 1.03 = 10145.5.
            const double nav = 1.0 + (i % 97) / 100.0;
            fund.rows.push_back({GBK("2015年12月16日"),
                                 i == 0 ? 10000 : 0,
                                 {1.5, 0.5, 9850, nav, 9850 * nav, 0.01 * i, 0.02 * i},
                                 i % 3 == 0 ? GBK("备注") : std::string()});
        }
        return fund;
    }

    // The position in this list, counted from 1, is the field number that WriteField and ReadField
    // take: 1 is the name, 5 the amount, 13 the remark. The last number of each text field equals
    // the bytes recordBytes gives it, so a change here has to be made there too.
    std::vector<store::FieldInf> fundFields()
    {
        return {
            {GBK("基金名称"), 10, 40}, {GBK("基金代码"), 10, 20}, {GBK("基金类型"), 10, 8}, {GBK("日期"), 10, 14},
            {GBK("购买金额"), 3, 20},  {GBK("申购费率"), 6, 20},  {GBK("费率"), 6, 20},     {GBK("基金数量"), 6, 20},
            {GBK("当日净值"), 6, 20},  {GBK("余额"), 6, 20},      {GBK("当日盈亏"), 6, 20}, {GBK("盈亏累计"), 6, 20},
            {GBK("备注"), 10, 20},
        };
    }

    std::string benchPath(const std::string &name)
    {
        // The process id keeps two bench runs at the same time from writing over each other's
        // files.
        return (std::filesystem::temp_directory_path() / ("fundledger-bench-" + std::to_string(getpid()) + "-" + name))
            .string();
    }

    // Fund records as the facility lays them out: for the raw floor.
    void putText(unsigned char *at, const std::string &text, size_t size)
    {
        // Zeroing first pads a short text: "QDII" in 40 bytes leaves 36 zeros after it. A text as
        // long as the field or longer fills it with no terminator, and the excess is cut.
        std::memset(at, 0, size);
        std::memcpy(at, text.data(), std::min(text.size(), size));
    }

    std::vector<unsigned char> recordBytes(const Fund &fund, const FundRow &row, int id)
    {
        // The sizes add up to 166: 4 for the id, 40 + 20 + 8 + 14 of text up to offset 86, 4 for
        // the amount, 7 * 8 for the numbers up to 146, and 20 for the remark.
        std::vector<unsigned char> r(166, 0);
        std::memcpy(r.data(), &id, 4);
        putText(r.data() + 4, fund.name, 40);
        putText(r.data() + 44, fund.code, 20);
        putText(r.data() + 64, fund.type, 8);
        putText(r.data() + 72, row.date, 14);
        // Offsets 86 and 90 are not aligned for an int or a double, so the values are copied as
        // bytes, not stored through a typed pointer.
        std::memcpy(r.data() + 86, &row.amount, 4);
        std::memcpy(r.data() + 90, row.numbers, 8 * 7);
        putText(r.data() + 146, row.remark, 20);
        return r;
    }

    // The facility, as the save and the open use it.
    void facilityWrite(const std::string &file, const Fund &fund)
    {
        // Each pass starts with no database open, so opening and closing the file are part of the
        // measured time.
        store::CloseAllDatabases();
        store::OpenDatabase(file, "bench");
        store::SetCurrentDatabase("bench");
        // Without emptying the file, every iteration would add its rows to those of the iteration
        // before, and the work would grow from one to the next.
        store::ClearDatabase();
        for (const FundRow &row : fund.rows)
        {
            store::AppendBlankRecord();
            store::WriteField(1, fund.name);
            store::WriteField(2, fund.code);
            store::WriteField(3, fund.type);
            store::WriteField(4, row.date);
            store::WriteField(13, row.remark);
            store::WriteField(5, static_cast<double>(row.amount));
            // j from 0 to 6 fills fields 6 to 12, in the order of FundRow::numbers. Field 5, the
            // amount, is an int in the row and is written separately.
            for (int j = 0; j < 7; ++j)
                store::WriteField(6 + j, row.numbers[j]);
        }
        store::CloseDatabase("bench");
    }

    void facilityRead(const std::string &file)
    {
        store::CloseAllDatabases();
        store::OpenDatabase(file, "bench");
        store::SetCurrentDatabase("bench");
        store::GoToFirstRecord();
        const int n = store::GetRecordCount();
        // Name, code and type are the same in every record, so they are read once, from the first,
        // and the loop below takes only fields 4 to 13.
        for (int f = 1; f <= 3; ++f)
            benchmark::DoNotOptimize(store::ReadField(f));
        for (int i = 0; i < n; ++i)
        {
            for (int f = 4; f <= 13; ++f)
                benchmark::DoNotOptimize(store::ReadField(f));
            store::SkipRecords(1);
        }
        store::CloseAllDatabases();
    }

    void BM_WriteFacility(benchmark::State &state)
    {
        const Fund fund = makeFund(static_cast<int>(state.range(0)));
        const std::string file = benchPath("facility.dat");
        // The file is created once, outside the timing. An iteration covers opening, emptying,
        // appending and closing.
        store::CreateDatabase(file, fundFields());
        for (auto _ : state)
            facilityWrite(file, fund);
        std::filesystem::remove(file);
    }

    // A fund file of n rows, written through the facility.
    std::string fundFileOf(int n)
    {
        // Both read benchmarks use this name. Each creates the file before its loop and removes it
        // after, so neither sees rows left by the other.
        const std::string file = benchPath("read.dat");
        store::CreateDatabase(file, fundFields());
        facilityWrite(file, makeFund(n));
        return file;
    }

    void BM_ReadFacility(benchmark::State &state)
    {
        const std::string file = fundFileOf(static_cast<int>(state.range(0)));
        for (auto _ : state)
            facilityRead(file);
        std::filesystem::remove(file);
    }

    // Raw: the same file bytes, one write per record after the header, as a program with no facility
    // would write them over its file, cut to length at the end (as the facility cuts it when emptying:
    // a truncation to 0 would make ext4 flush on close); and read back record by record.
    void BM_WriteRaw(benchmark::State &state)
    {
        const Fund fund = makeFund(static_cast<int>(state.range(0)));
        const std::string file = benchPath("raw.dat");
        // Only the size of the header counts here, so zeros do. Record k, counted from 0, starts
        // at 1052 + 166 * k, and 250 rows make a file of 42552 bytes.
        std::vector<unsigned char> header(1052, 0);
        for (auto _ : state)
        {
            const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
            off_t at = 0;
            benchmark::DoNotOptimize(pwrite(fd, header.data(), header.size(), at));
            at += static_cast<off_t>(header.size());
            int id = 1;
            for (const FundRow &row : fund.rows)
            {
                const auto record = recordBytes(fund, row, id++);
                benchmark::DoNotOptimize(pwrite(fd, record.data(), record.size(), at));
                at += static_cast<off_t>(record.size());
            }
            benchmark::DoNotOptimize(ftruncate(fd, at));
            close(fd);
        }
        std::filesystem::remove(file);
    }

    void BM_ReadRaw(benchmark::State &state)
    {
        const std::string file = fundFileOf(static_cast<int>(state.range(0)));
        for (auto _ : state)
        {
            const int fd = open(file.c_str(), O_RDONLY);
            unsigned char header[1052];
            benchmark::DoNotOptimize(pread(fd, header, sizeof header, 0));
            unsigned char record[166];
            off_t at = sizeof header;
            // The loop ends on the first read that doesn't return a whole record: 0 at the end of
            // the file, fewer than 166 bytes for a partial tail, or -1 on an error.
            while (pread(fd, record, sizeof record, at) == static_cast<ssize_t>(sizeof record))
            {
                // The date sits at offset 72 and may fill all of its 14 bytes, as "2015年12月16日"
                // does in GBK, with no zero after it. strnlen keeps the length within the field.
                benchmark::DoNotOptimize(std::string(reinterpret_cast<char *>(record) + 72,
                                                     strnlen(reinterpret_cast<char *>(record) + 72, 14)));
                benchmark::DoNotOptimize(record[100]);
                at += sizeof record;
            }
            close(fd);
        }
        std::filesystem::remove(file);
    }

    // SQLite: the same 13 fields in a table, written in one transaction through a prepared statement.
    void BM_WriteSqlite(benchmark::State &state)
    {
        const Fund fund = makeFund(static_cast<int>(state.range(0)));
        const std::string file = benchPath("fund.sqlite");
        for (auto _ : state)
        {
            // The connection is opened inside the loop and closed when db goes out of scope at the
            // end of the iteration, matching the facility, which opens and closes its file on
            // every pass.
            const auto db = bench::openSqliteFundTable(file, bench::SqliteSync::Off);
            if (!db || !bench::writeSqliteFund(db.get(), fund))
            {
                // SkipWithError only marks the run as failed. The break is what leaves the loop.
                state.SkipWithError("SQLite write failed");
                break;
            }
        }
        std::filesystem::remove(file);
    }

    void BM_ReadSqlite(benchmark::State &state)
    {
        const int n = static_cast<int>(state.range(0));
        const std::string file = benchPath("fund.sqlite");
        // The result is not checked here: if this write fails, the row count compared in the loop
        // doesn't match and the run is reported as failed.
        if (const auto db = bench::openSqliteFundTable(file, bench::SqliteSync::Off))
            bench::writeSqliteFund(db.get(), makeFund(n));
        Fund fund;
        for (auto _ : state)
        {
            const auto db = bench::openSqliteFundTable(file, bench::SqliteSync::Off);
            if (!db || !bench::readSqliteFund(db.get(), fund) || fund.rows.size() != static_cast<size_t>(n))
            {
                state.SkipWithError("SQLite read failed");
                break;
            }
            benchmark::DoNotOptimize(fund);
        }
        std::filesystem::remove(file);
    }

    // Keeps each run's time per iteration, to print the ratios after the console report.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        // Called by the library as results come in, with single runs and aggregates mixed. The
        // times are kept for printRatios and the runs then passed on to the normal console output.
        void ReportRuns(const std::vector<Run> &runs) override
        {
            // A median of repetitions stands for its runs; a single run stands for itself.
            for (const Run &run : runs)
            {
                // Built from function and argument alone, as in BM_WriteFacility/250, so a single
                // run and the median of its repetitions share one key.
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                // A single run is stored only while no median is known for its name. With
                // repetitions of 5, 9 and 6 ms the entry holds each in turn, then the median, 6.
                // Other aggregates, such as mean and deviation, are ignored.
                if (run.run_type == Run::RT_Iteration ? !m_medians.count(name) : run.aggregate_name == "median")
                    m_seconds[name] = run.GetAdjustedRealTime();
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                    m_medians.insert(name);
            }
            ConsoleReporter::ReportRuns(runs);
        }

        void printRatios() const
        {
            std::printf("\nratios (facility time / other time):\n");
            for (const char *op : {"Write", "Read"})
            {
                // These texts have to match the Arg values the benchmarks are registered with,
                // since they become part of the key looked up.
                for (const char *n : {"250", "2500", "100000"})
                {
                    const auto time = [&](const char *kind) {
                        const auto found = m_seconds.find(std::string("BM_") + op + kind + "/" + n);
                        return found == m_seconds.end() ? 0.0 : found->second;
                    };
                    const double facility = time("Facility");
                    // A filter on the command line can leave out some of the benchmarks. A size
                    // lacking any of the three times gets no line, which also avoids dividing by
                    // zero.
                    if (facility == 0.0 || time("Raw") == 0.0 || time("Sqlite") == 0.0)
                        continue;
                    std::printf("  %-5s %6s records: %5.2fx raw, %5.2fx SQLite\n", op, n, facility / time("Raw"),
                                facility / time("Sqlite"));
                }
            }
        }

    private:
        // Time per iteration in the unit set at registration, milliseconds for all six benchmarks.
        // The ratios only need that unit to be common.
        std::map<std::string, double> m_seconds;
        std::set<std::string> m_medians;
    };
}

// The function names are part of the contract with printRatios, which puts them together as BM_,
// then Write or Read, then Facility, Raw or Sqlite.
BENCHMARK(BM_WriteFacility)->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRaw)->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSqlite)->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFacility)->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRaw)->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSqlite)->Arg(250)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Takes the library's own flags, such as the filter, out of the arguments before anything
    // runs.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
