/*
 * Writes blocks of texts into the probe grid through the runtime and reads the cells back to
 * compare them with a full expected table. The writes share one loaded grid, so the final
 * comparison covers what each of them left behind.
 */
#include <string>
#include <vector>

#include <QWidget>

#include "support/ProbeForms.h"

using namespace testsupport;

namespace
{
    using GridOperationsTest = ProbeTest;

    // The probe grid has 4 rows (one of them a header row) and 3 columns.
    std::vector<std::vector<runtime::Value>> gridCells()
    {
        std::vector<std::vector<runtime::Value>> cells(4);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                cells[static_cast<std::size_t>(row)].push_back(runtime::GetCellData(probe::Grid, row, column));
        return cells;
    }

    TEST_F(GridOperationsTest, ABlockOfTextsIsWrittenAsCellByCellAndOnlyCellsOutsideTheGridAreRefused)
    {
        const std::vector<std::vector<std::string>> texts = {{"a", "b", "c"}, {"d", "", "f"}};
        const auto textAt = [&texts](int i, int j) -> const std::string & {
            return texts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        };
        EXPECT_FALSE(runtime::SetCellTexts(probe::Grid, 1, 0, 2, 3, textAt)); // no grid loaded

        load(probe::Window);
        EXPECT_TRUE(runtime::SetCellTexts(probe::Grid, 0, 0, 2, 3, textAt));
        // Rows 2 and 3, columns 1 to 3: column 3 lies outside.
        EXPECT_FALSE(runtime::SetCellTexts(probe::Grid, 2, 1, 2, 3, textAt));
        // A block of zero rows touches no cell, so it succeeds although columns 2 to 4 would reach
        // past the last column.
        EXPECT_TRUE(runtime::SetCellTexts(probe::Grid, 1, 2, 0, 3, textAt));

        // An empty text reads back as std::monostate, the same value as a cell nobody wrote to.
        const runtime::Value none = std::monostate{};
        const auto text = [](const char *t) { return runtime::Value(std::string(t)); };
        // The refused block still kept the cells that fit: row 2 took "a" and "b" in columns 1 and
        // 2 and lost "c".
        const std::vector<std::vector<runtime::Value>> expected = {{text("a"), text("b"), text("c")},
                                                                   {text("d"), none, text("f")},
                                                                   {none, text("a"), text("b")},
                                                                   {none, text("d"), none}};
        EXPECT_EQ(gridCells(), expected);
    }
}
