#pragma once

#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

// SQLite holding the thirteen fund record fields in one table: what a user might keep a fund in instead.
namespace bench
{
    struct FundRow
    {
        std::string date;
        int amount = 0;
        double numbers[7] = {}; // fields 6 to 12
        std::string remark;
    };

    struct Fund
    {
        std::string name;
        std::string code;
        std::string type;
        std::vector<FundRow> rows;
    };

    struct SqliteClose
    {
        void operator()(sqlite3 *db) const { sqlite3_close(db); }
    };
    using SqliteDatabase = std::unique_ptr<sqlite3, SqliteClose>;

    // As the save it stands beside: the facility alone does not sync, the handlers' save does.
    enum class SqliteSync
    {
        Off,
        Full
    };

    inline SqliteDatabase openSqliteFundTable(const std::string &file, SqliteSync sync)
    {
        sqlite3 *raw = nullptr;
        const int opened = sqlite3_open(file.c_str(), &raw);
        SqliteDatabase db(raw);
        if (opened != SQLITE_OK)
            return nullptr;
        const char *setup = sync == SqliteSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
        if (sqlite3_exec(db.get(), setup, nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(
                   db.get(),
                   "CREATE TABLE IF NOT EXISTS fund (name TEXT, code TEXT, type TEXT, date TEXT, amount INTEGER,"
                   " subscription REAL, redemption REAL, units REAL, nav REAL, balance REAL, day REAL,"
                   " total REAL, remark TEXT)",
                   nullptr, nullptr, nullptr)
                != SQLITE_OK)
            return nullptr;
        return db;
    }

    inline void bindText(sqlite3_stmt *statement, int column, const std::string &text)
    {
        sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

    // Replaces the table's rows, as a save replaces the file's records.
    inline bool writeSqliteFund(sqlite3 *db, const Fund &fund)
    {
        if (sqlite3_exec(db, "BEGIN; DELETE FROM fund", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        sqlite3_stmt *insert = nullptr;
        bool written = sqlite3_prepare_v2(db, "INSERT INTO fund VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                                          nullptr)
            == SQLITE_OK;
        for (const FundRow &row : fund.rows)
        {
            if (!written)
                break;
            bindText(insert, 1, fund.name);
            bindText(insert, 2, fund.code);
            bindText(insert, 3, fund.type);
            bindText(insert, 4, row.date);
            sqlite3_bind_int(insert, 5, row.amount);
            for (int j = 0; j < 7; ++j)
                sqlite3_bind_double(insert, 6 + j, row.numbers[j]);
            bindText(insert, 13, row.remark);
            written = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        return sqlite3_exec(db, written ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && written;
    }

    inline std::string columnText(sqlite3_stmt *statement, int column)
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                    : std::string();
    }

    // The name, code and type once, from the first row, as the open takes them for the title. The rows
    // keep their room from the last read, as a program reading again into the same table would.
    inline bool readSqliteFund(sqlite3 *db, Fund &fund)
    {
        fund.rows.clear();
        sqlite3_stmt *select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM fund ORDER BY rowid", -1, &select, nullptr) != SQLITE_OK)
            return false;
        int stepped;
        while ((stepped = sqlite3_step(select)) == SQLITE_ROW)
        {
            if (fund.rows.empty())
            {
                fund.name = columnText(select, 0);
                fund.code = columnText(select, 1);
                fund.type = columnText(select, 2);
            }
            FundRow &row = fund.rows.emplace_back();
            row.date = columnText(select, 3);
            row.amount = sqlite3_column_int(select, 4);
            for (int j = 0; j < 7; ++j)
                row.numbers[j] = sqlite3_column_double(select, 5 + j);
            row.remark = columnText(select, 12);
        }
        sqlite3_finalize(select);
        return stepped == SQLITE_DONE;
    }
}
