/*
 * Offers two independent sources of a fund: bytes built from the field layout, and rows written
 * straight into the running program's grid. A test saves or opens through the real menu item after
 * queuing the path that the file dialog will return, then compares file bytes, grid texts, cursor
 * or folder entries. Texts are UTF-8 on the test's side and are turned into GBK on their way into
 * the grid, the dialog answers and the file bytes.
 */
#pragma once

// The program started for tests of saving and opening funds, with helpers that show a fund in
// the grid, run the file commands and look at the data folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>

#include "forms/MainWindowIds.h"
#include "ledger/LedgerLayout.h"
#include "support/FundFileBytes.h"
#include "support/LedgerDriver.h"
#include "ui/GlobalState.h"
#include "ui/LedgerGrid.h"
#include "ui/RecordCommands.h"

namespace fundtest
{
    namespace mw = forms::mainwindow;

    inline std::string gbk(const std::string &utf8)
    {
        return runtime::gbkFromUtf8(utf8);
    }

    using Row = std::vector<std::string>; // ten cells, UTF-8

    inline std::vector<fundfile::FieldSpec> fundFields()
    {
        return fundfile::fundFieldSpecs();
    }

    // One record for fundFileBytes(). Members left at their defaults give empty texts and zeros,
    // so a test sets only what it compares.
    struct FundRecordValues
    {
        std::string name, code, type, date; // UTF-8
        std::int32_t amount = 0;
        // The numbering here starts at one; the switch in fundFileBytes() starts at zero, so
        // numbers[0] is its case 5.
        std::vector<double> numbers; // fields 6 to 12
        std::string remark;          // UTF-8
    };

    // A fund file's bytes, written from the layout and not by the program.
    inline std::string fundFileBytes(const std::vector<FundRecordValues> &records, std::int32_t version = 0x00010000)
    {
        // The callback returns the raw bytes of field f of record r, both counted from zero.
        return fundfile::build(
            fundFields(), static_cast<int>(records.size()),
            [&](int r, std::size_t f) -> std::string {
                const FundRecordValues &v = records[static_cast<std::size_t>(r)];
                switch (f)
                {
                case 0:
                    return gbk(v.name);
                case 1:
                    return gbk(v.code);
                case 2:
                    return gbk(v.type);
                case 3:
                    return gbk(v.date);
                case 4:
                    return fundfile::int32Bytes(v.amount);
                // The remark follows the numbers. Without its own case it would be written as a
                // number.
                case 12:
                    return gbk(v.remark);
                default:
                    // Covers the indexes 5 to 11. Index 7 takes numbers[2]; with only two numbers
                    // given, 2 is not below 2 and 0.0 is written. The lower indexes have their own
                    // cases, so the unsigned subtraction cannot wrap.
                    return fundfile::doubleBytes(f - 5 < v.numbers.size() ? v.numbers[f - 5] : 0.0);
                }
            },
            version);
    }

    class FundFileTest : public testsupport::LedgerTest
    {
    protected:
        std::string dataFolder() const { return programFolder() + "/databases"; }
        std::string dataPath(const std::string &name) const { return dataFolder() + "/" + name; }

        // What a confirmed purchase and added day rows leave: the title, the rows, the record commands on.
        static void showFund(const std::string &title, const std::vector<Row> &rows)
        {
            // The rows must exist before cells are written into them. The count includes the
            // header rows, so three records need HeaderRows + 3.
            runtime::WriteUnitProperty(mw::Grid, runtime::prop::GridRowCount,
                                       static_cast<int>(rows.size()) + ledger::HeaderRows);
            ui::applyHeaderGeometry();
            runtime::SetCellData(mw::Grid, ledger::TitleRow, ledger::TitleColumn, runtime::cellkind::Text, gbk(title));
            for (std::size_t r = 0; r < rows.size(); ++r)
            {
                // A row shorter than ten cells leaves the remaining cells as they were.
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    runtime::SetCellData(mw::Grid, static_cast<int>(r) + ledger::PurchaseRow, static_cast<int>(c), 1,
                                         gbk(rows[r][c]));
            }
            // choose() asserts that its menu item is enabled, so saving after showFund() depends
            // on this call.
            ui::EnableRecordCommands();
        }

        // A failed ASSERT leaves this function only; the test goes on with the failure recorded.
        static void choose(runtime::UnitId item)
        {
            QAction *action = menuAction(item);
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
            processEvents();
        }

        void saveAnswering(const std::string &path)
        {
            // The answer is queued first, because the dialog is asked for while choose() triggers
            // the item.
            seam.answerFileDialog(gbk(path));
            choose(mw::menu::Save);
        }

        void openAnswering(const std::string &path)
        {
            seam.answerFileDialog(gbk(path));
            choose(mw::menu::Open);
        }

        // A file that cannot be read gives an empty string, which compares equal to an empty file.
        static std::string bytesOf(const std::string &path) { return fundfile::readFile(path).value_or(std::string()); }

        static std::uint32_t navColour(int row) { return gridCell(row, ledger::column::Nav).textColour; }
        static runtime::CellPos cursor()
        {
            return {runtime::GetCursorRow(mw::Grid), runtime::GetCursorColumn(mw::Grid)};
        }
        // Samples two menu items and one toolbar button; one that is disabled is enough for false.
        static bool recordCommandsEnabled()
        {
            return menuAction(mw::menu::Save)->isEnabled() && menuAction(mw::menu::AddRecord)->isEnabled()
                && toolbarButton(mw::button::Save)->isEnabled();
        }

        // Every text cell of the grid, header rows included.
        static std::vector<Row> gridTexts()
        {
            std::vector<Row> rows;
            for (int r = 0; r < rowCount(); ++r)
            {
                Row row;
                for (int c = 0; c < ledger::ColumnCount; ++c)
                    row.push_back(cell(r, c));
                rows.push_back(row);
            }
            return rows;
        }

        std::vector<std::string> dataFolderEntries() const
        {
            std::vector<std::string> names;
            for (const auto &entry : std::filesystem::directory_iterator(dataFolder()))
                names.push_back(entry.path().filename().string());
            // directory_iterator gives no fixed order, so the names are sorted to compare with a
            // literal list.
            std::sort(names.begin(), names.end());
            return names;
        }

        static std::string fixture(const std::string &name)
        {
            return std::string(FUNDLEDGER_TEST_DATA) + "/fund-files/" + name;
        }

        void copyFixture(const std::string &name)
        {
            // Tests work on the copy, so saving over it leaves the fixture as it was. A fixture
            // that does not exist makes copy_file throw, which fails the test.
            std::filesystem::copy_file(fixture(name), dataPath(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    };
}
