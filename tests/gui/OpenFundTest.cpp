/*
 * Drives the Open command through the GUI and checks what the grid, the NAV colours, the cursor,
 * the path, the save mode and the commands look like afterwards. The tests put fund files into a
 * data folder, some from fixtures, some built in memory and one saved by the program itself, and
 * openAnswering opens them. Shown is a snapshot of the screen state, so that a refused or
 * cancelled open can be compared with what stood before. An accepted open keeps the database open
 * under one alias, which fileLeftOpen probes; a Save or a refused open leaves it closed.
 */
#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "gui/FundFileFixture.h"
#include "ledger/NumberRules.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/FileSystem.h"
#include "ui/DayRows.h"

using namespace fundtest;

namespace
{
    // Red marks a NAV that rose or stayed equal to the one above it, green one that fell: 1.2,
    // 1.1, 1.1 gives red, green, red.
    constexpr std::uint32_t Red = ledger::NavRed;
    constexpr std::uint32_t Green = ledger::NavGreen;

    // Columns are date, amount, subscription and redemption rate in percent, units, NAV, balance,
    // change of the balance, total profit and remark. From 10000 at 1.5% come 9850 units at NAV 1;
    // less 0.5% that is 9800.75. At NAV 1.1 the balance is 9850 × 1.1 × 0.995 = 10780.83, up
    // 980.08 and 780.83 above the 10000 paid. The day rows hold "0" in the first four number
    // columns because they come from stored numbers, not from typing.
    const std::vector<Row> threeRows{
        {"2015年7月16日", "10000", "1.5", "0.5", "9850", "1", "9800.75", "-199.25", "-199.25", ""},
        {"2015年7月17日", "0", "0", "0", "0", "1.1", "10780.83", "980.08", "780.83", "备注"},
        {"2015年12月16日", "0", "0", "0", "0", "1.05", "10290.79", "-490.04", "290.79", ""},
    };

    std::vector<Row> dataRowsOf(const std::vector<Row> &texts)
    {
        return {texts.begin() + ledger::HeaderRows, texts.end()};
    }

    FundRecordValues fundRecord(const std::string &date, double nav)
    {
        return {"QDII", "123456", "偏股型", date, 0, {0, 0, 0, nav, 0, 0, 0}, ""};
    }

    class OpenFundTest : public FundFileTest
    {
    protected:
        // What the open must leave alone when it turns a file away.
        struct Shown
        {
            std::vector<Row> texts;
            std::vector<std::uint32_t> colours;
            std::string path;
            int saveMode;
            bool commands;
        };

        static Shown shown()
        {
            Shown s{gridTexts(), {}, ui::currentFilePathText(), ui::saveMode, recordCommandsEnabled()};
            for (int r = 0; r < rowCount(); ++r)
                s.colours.push_back(navColour(r));
            return s;
        }

        static void expectUnchanged(const Shown &before)
        {
            const Shown now = shown();
            EXPECT_EQ(now.texts, before.texts);
            EXPECT_EQ(now.colours, before.colours);
            EXPECT_EQ(now.path, before.path);
            EXPECT_EQ(now.saveMode, before.saveMode);
            EXPECT_EQ(now.commands, before.commands);
        }

        // Selecting a database by its alias works only while it is open, so the result tells
        // whether the opened fund is still held. On success it also makes that database the
        // current one, which store calls without a database argument rely on.
        static bool fileLeftOpen() { return store::SetCurrentDatabase(gbk("打开文件")); }
    };
}

TEST_F(OpenFundTest, RoundTripOfAFundThroughTheWindows)
{
    registerPurchase();
    ASSERT_EQ(cell(0, 1), "QDII(123456)偏股型");
    for (const char *nav : {"1.1", "1.05", "1.2"})
        addDay(nav);
    const std::string today = testsupport::utf8(ledger::todayDateText());
    // Rows added by hand leave amount, rates and units blank. Each balance is 9850 units × NAV ×
    // 0.995, so 1.2 gives 11760.9, which is 1470.11 above the row before and 1760.9 above the
    // 10000 paid.
    const std::vector<Row> typed{
        {today, "10000", "1.5", "0.5", "9850", "1", "9800.75", "-199.25", "-199.25", ""},
        {today, "", "", "", "", "1.1", "10780.83", "980.08", "780.83", ""},
        {today, "", "", "", "", "1.05", "10290.79", "-490.04", "290.79", ""},
        {today, "", "", "", "", "1.2", "11760.9", "1470.11", "1760.9", ""},
    };
    ASSERT_EQ(dataRowsOf(gridTexts()), typed);

    saveAnswering(dataPath("QDII.dat"));
    ASSERT_EQ(seam.fileDialogs().size(), 1u);
    EXPECT_EQ(seam.fileDialogs()[0].fileName, gbk("QDII(123456)偏股型"));
    const auto image = fundfile::parseFile(dataPath("QDII.dat"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->recordCount, 4);
    EXPECT_EQ(image->nextId, 5);
    // Column k holds record field k + 6. The comparison below is exact, so the file must hold the
    // rounded sums: 10780.83, not the 10780.825 that 9850 × 1.1 × 0.995 gives.
    const double numbers[4][7] = {
        {1.5, 0.5, 9850, 1, 9800.75, -199.25, -199.25},
        {0, 0, 0, 1.1, 10780.83, 980.08, 780.83},
        {0, 0, 0, 1.05, 10290.79, -490.04, 290.79},
        {0, 0, 0, 1.2, 11760.9, 1470.11, 1760.9},
    };
    for (int r = 0; r < 4; ++r)
    {
        SCOPED_TRACE(r);
        const fundfile::Record &record = image->records[r];
        EXPECT_EQ(record.id, r + 1);
        EXPECT_EQ(fundfile::text(record, 1), gbk("QDII"));
        EXPECT_EQ(fundfile::text(record, 2), "123456");
        EXPECT_EQ(fundfile::text(record, 3), gbk("偏股型"));
        EXPECT_EQ(fundfile::text(record, 4), gbk(today));
        EXPECT_EQ(fundfile::integer(record, 5), r == 0 ? 10000 : 0);
        for (int f = 6; f <= 12; ++f)
            EXPECT_EQ(fundfile::number(record, f), numbers[r][f - 6]) << f;
        EXPECT_EQ(fundfile::text(record, 13), "");
    }
    const std::string saved = bytesOf(dataPath("QDII.dat"));

    // The same file in a program that has just started.
    TearDown();
    SetUp();
    // The bytes were read before the teardown and are written back after the setup, so the test
    // does not depend on the data folder outliving the restart.
    fundfile::writeFile(dataPath("QDII.dat"), saved);
    openAnswering(dataPath("QDII.dat"));

    ASSERT_EQ(rowCount(), 6);
    EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
    std::vector<Row> read = typed;
    // Blank number cells are stored as 0 and so come back as "0". The purchase row, r = 0, had
    // numbers in all of them and is left as typed; an empty remark is text and stays empty.
    for (std::size_t r = 1; r < read.size(); ++r)
    {
        for (int c = 1; c <= 4; ++c)
            read[r][c] = "0";
    }
    EXPECT_EQ(dataRowsOf(gridTexts()), read);
    EXPECT_EQ(cell(1, 5), "当日净值");
    EXPECT_EQ(navColour(2), Red);
    EXPECT_EQ(navColour(3), Red);
    EXPECT_EQ(navColour(4), Green);
    EXPECT_EQ(navColour(5), Red);
    EXPECT_EQ(grid()->model().rowHeight(0), 42);
    EXPECT_EQ(grid()->model().rowHeight(1), 60);
    EXPECT_EQ(grid()->model().columnWidth(0), 145);
    EXPECT_EQ(cursor(), (runtime::CellPos{5, 0}));
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("QDII.dat")));
    EXPECT_TRUE(recordCommandsEnabled());

    // A plain Save writes the same file again, its record ids going on.
    seam.clear();
    choose(mw::menu::Save);
    EXPECT_TRUE(seam.fileDialogs().empty());
    // Built from the first save, so that bytes other than the ids must stay the same. An id is the
    // first four bytes of its record: the first save used 1 to 4, the second uses 5 to 8 and puts
    // 9 at offset 20 of the header.
    std::string expected = saved;
    for (int r = 0; r < 4; ++r)
    {
        std::string id;
        fundfile::putInt32(id, 5 + r);
        expected.replace(std::size_t(fundfile::FundRecordsOffset + r * fundfile::FundRecordSize), 4, id);
    }
    std::string nextId;
    fundfile::putInt32(nextId, 9);
    expected.replace(20, 4, nextId);
    EXPECT_EQ(bytesOf(dataPath("QDII.dat")), expected);
}

TEST_F(OpenFundTest, FillsTheGridFromTheRecordsAndKeepsTheFileOpen)
{
    copyFixture("three-rows.dat");
    openAnswering(dataPath("three-rows.dat"));

    ASSERT_EQ(seam.fileDialogs().size(), 1u);
    EXPECT_FALSE(seam.fileDialogs()[0].save);
    EXPECT_EQ(seam.fileDialogs()[0].initialFolder, gbk(dataFolder()));
    EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
    EXPECT_EQ(dataRowsOf(gridTexts()), threeRows);
    EXPECT_EQ((std::vector<std::uint32_t>{navColour(2), navColour(3), navColour(4)}),
              (std::vector<std::uint32_t>{Red, Red, Green}));
    EXPECT_EQ(cursor(), (runtime::CellPos{4, 0}));
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("three-rows.dat")));
    EXPECT_TRUE(recordCommandsEnabled());
    EXPECT_TRUE(fileLeftOpen());

    // Open, then Save: the file rewritten from the grid, as the second save of these rows numbers them.
    seam.clear();
    choose(mw::menu::Save);
    EXPECT_TRUE(seam.fileDialogs().empty());
    EXPECT_EQ(bytesOf(dataPath("three-rows.dat")), bytesOf(fixture("three-rows-ids-4-6.dat")));
    EXPECT_FALSE(fileLeftOpen());
}

TEST_F(OpenFundTest, ColoursTheNavOfEveryRowAgainstTheRowAbove)
{
    struct Case
    {
        std::vector<double> navs;
        std::vector<std::uint32_t> colours;
    };
    // The first NAV has only header text above it and is coloured as if compared with 0: 1.2 is
    // red, -0.5 green. The last case ends in green, which shows that a fall of 0.0000001 counts;
    // values rounded before the comparison would be equal and give red.
    const Case cases[] = {
        {{1.2}, {Red}},
        {{-0.5}, {Green}},
        {{1.2, 1.1, 1.1}, {Red, Green, Red}},
        {{1.0, 1.0000001, 1.0}, {Red, Red, Green}},
    };
    int i = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(i);
        std::vector<FundRecordValues> records;
        for (const double nav : c.navs)
            records.push_back(fundRecord("2015年7月16日", nav));
        const std::string path = dataPath("navs" + std::to_string(i++) + ".dat");
        fundfile::writeFile(path, fundFileBytes(records));
        openAnswering(path);
        ASSERT_EQ(rowCount(), static_cast<int>(c.navs.size()) + 2);
        std::vector<std::uint32_t> colours;
        for (int r = 2; r < rowCount(); ++r)
            colours.push_back(navColour(r));
        EXPECT_EQ(colours, c.colours);
    }
}

TEST_F(OpenFundTest, AFileWithoutRecordsLeavesTheHeaderRowsOnly)
{
    showFund("QDII(123456)偏股型", threeRows);
    copyFixture("empty.dat");
    openAnswering(dataPath("empty.dat"));
    EXPECT_EQ(rowCount(), 2);
    // The title is built as name(code)type; with no record to read these from, only the brackets
    // are left.
    EXPECT_EQ(cell(0, 1), "()");
    EXPECT_EQ(cell(1, 1), "购买金额");
    EXPECT_EQ(grid()->model().rowHeight(0), 42);
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_TRUE(recordCommandsEnabled());
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("empty.dat")));
}

TEST_F(OpenFundTest, ReplacesALongerFundShownBefore)
{
    std::vector<Row> longer;
    for (int r = 0; r < 6; ++r)
        longer.push_back({"d", "1", "2", "3", "4", std::to_string(9 - r), "6", "7", "8", "remark"});
    showFund("other(654321)x", longer);
    // NAVs fall from 9 to 4 here, which colours row 3 green. The fund opened next needs it red, so
    // a colour left over from the longer fund would be noticed.
    for (int r = 2; r < 8; ++r)
        ui::colourNavOfRow(r);
    testsupport::asAfterNew();
    copyFixture("three-rows.dat");
    openAnswering(dataPath("three-rows.dat"));

    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
    EXPECT_EQ(dataRowsOf(gridTexts()), threeRows);
    EXPECT_EQ((std::vector<std::uint32_t>{navColour(2), navColour(3), navColour(4)}),
              (std::vector<std::uint32_t>{Red, Red, Green}));
    EXPECT_EQ(ui::saveMode, 0);
}

TEST_F(OpenFundTest, TurnsAwayWhatIsNoFundFileSaysWhyAndChangesNothing)
{
    std::vector<fundfile::FieldSpec> twelve = fundFields();
    twelve.pop_back();
    std::vector<fundfile::FieldSpec> numericName = fundFields();
    numericName[0] = {gbk("基金名称"), 3, 0};
    std::vector<fundfile::FieldSpec> doubleAmount = fundFields();
    doubleAmount[4] = {gbk("购买金额"), 6, 0};
    const auto filled = [](const std::vector<fundfile::FieldSpec> &fields) {
        return fundfile::build(fields, 2, [](int, std::size_t) { return std::string("\x01\x02\x03\x04", 4); });
    };
    // Files that the facility would open and repair: a count of 5 over two and a half records.
    const auto wantingRepair = [](std::string bytes) {
        std::string count;
        fundfile::putInt32(count, 5);
        bytes.replace(16, 4, count);
        return bytes + std::string(83, '\x5a');
    };
    fundfile::writeFile(dataPath("twelve.dat"), filled(twelve));
    fundfile::writeFile(dataPath("numeric-name.dat"), filled(numericName));
    fundfile::writeFile(dataPath("double-amount.dat"), filled(doubleAmount));
    // These two have both a wrong field list and a wrong length. The field check has to come
    // before the repair, or the refused file would be rewritten and the byte comparison below
    // would fail.
    fundfile::writeFile(dataPath("twelve-cut.dat"), wantingRepair(filled(twelve)));
    fundfile::writeFile(dataPath("double-amount-cut.dat"), wantingRepair(filled(doubleAmount)));
    // Nine good records whose record size lost a bit (166 became 38).
    std::string nine = fundFileBytes(std::vector<FundRecordValues>(9, fundRecord("2015年7月16日", 1.1)));
    // 166 is 0xA6, and clearing bit 0x80 leaves 0x26, which is 38. Nine records of 38 bytes need
    // 342 bytes and the file holds 1494 bytes of records, so its length alone does not give the
    // damage away.
    nine[24] = static_cast<char>(nine[24] ^ 0x80);
    fundfile::writeFile(dataPath("record-size-38.dat"), nine);
    fundfile::writeFile(dataPath("unreadable.dat"), bytesOf(fixture("three-rows.dat")));
    ASSERT_EQ(::chmod(dataPath("unreadable.dat").c_str(), 0), 0);
    for (const char *name : {"bad-magic.dat", "version-too-high.dat", "short-header.dat", "bad-type-code.dat"})
        copyFixture(name);

    copyFixture("three-rows.dat");
    openAnswering(dataPath("three-rows.dat"));
    // An edit that no file contains: if a refused open read three-rows.dat again or cleared the
    // grid, this cell would lose it.
    runtime::SetCellData(mw::Grid, 3, 9, runtime::cellkind::Text, gbk("changed"));
    testsupport::asAfterSaveAs();
    const Shown before = shown();

    struct Case
    {
        const char *name;
        const char *why; // the facility's own text
    };
    // Run as root, an unreadable file is read all the same.
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"bad-magic.dat", "指定文件不是数据库文件"},
        {"version-too-high.dat", "指定数据库文件版本太高，无法读入，请升级系统软件"},
        {"short-header.dat", "指定文件不是数据库文件"},
        {"bad-type-code.dat", "指定文件不是数据库文件"},
        {"missing.dat", "指定文件未找到"},
        {"twelve.dat", "指定字段不存在"},
        {"numeric-name.dat", "无效的字段类型"},
        {"double-amount.dat", "无效的字段类型"},
        {"twelve-cut.dat", "指定字段不存在"},
        {"double-amount-cut.dat", "无效的字段类型"},
        {"record-size-38.dat", "指定文件不是数据库文件"},
        {"unreadable.dat", root ? nullptr : "指定文件不能被访问"},
    };
    for (const Case &c : cases)
    {
        if (!c.why)
            continue;
        SCOPED_TRACE(c.name);
        seam.clear();
        seam.answerMessageBox(runtime::msgbox::AnswerOk);
        const std::string bytes = bytesOf(dataPath(c.name));
        openAnswering(dataPath(c.name));
        expectUnchanged(before);
        EXPECT_EQ(bytesOf(dataPath(c.name)), bytes) << "a file turned away is left as it was";
        // three-rows.dat was open before the loop; a refusal leaves no database open or current,
        // although the rows of that fund stay in the grid.
        EXPECT_FALSE(fileLeftOpen());
        EXPECT_TRUE(store::CurrentDatabaseFields().empty());
        ASSERT_EQ(seam.messageBoxes().size(), 1u);
        const std::string text = seam.messageBoxes()[0].text;
        EXPECT_NE(text.find(gbk(dataPath(c.name))), std::string::npos) << testsupport::utf8(text);
        EXPECT_NE(text.find(gbk(c.why)), std::string::npos) << testsupport::utf8(text);
        EXPECT_EQ(seam.messageBoxes()[0].caption, gbk("打开"));
        EXPECT_TRUE(seam.allAnswersUsed());
    }
    EXPECT_EQ(cell(3, 9), "changed");
    EXPECT_FALSE(std::filesystem::exists(dataPath("missing.dat")));
}

TEST_F(OpenFundTest, CancelInTheDialogChangesNothing)
{
    copyFixture("three-rows.dat");
    openAnswering(dataPath("three-rows.dat"));
    const Shown before = shown();
    seam.cancelFileDialog();
    choose(mw::menu::Open);
    expectUnchanged(before);
    // Cancel comes before anything is closed, unlike a refused file: the database of the fund on
    // screen stays open.
    EXPECT_TRUE(fileLeftOpen());
}

namespace
{
    // A fund file that may be read but not written: a count of 5 over two and a half records.
    class ReadOnlyOpenTest : public OpenFundTest
    {
    protected:
        std::string file() const { return dataPath("count5-holds-2.5.dat"); }

        void SetUp() override
        {
            OpenFundTest::SetUp();
            copyFixture("count5-holds-2.5.dat");
            m_bytes = bytesOf(file());
        }

        void TearDown() override
        {
            // Faults are state of FileSystem, not of the fixture; one left armed would hit the
            // file calls of a later test.
            store::FileSystem::resetFaults();
            OpenFundTest::TearDown();
        }

        // Shown as any open shows a fund, its repair made in memory only, and no writing into it.
        void expectShownAndLeftAsItIs()
        {
            EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
            // The header counts 5 records but only two are whole, so two rows appear and the half
            // record is dropped.
            EXPECT_EQ(dataRowsOf(gridTexts()), std::vector<Row>(threeRows.begin(), threeRows.begin() + 2));
            EXPECT_EQ((std::vector<std::uint32_t>{navColour(2), navColour(3)}), (std::vector<std::uint32_t>{Red, Red}));
            EXPECT_EQ(cursor(), (runtime::CellPos{3, 0}));
            EXPECT_EQ(ui::saveMode, 0);
            EXPECT_EQ(ui::currentFilePathText(), gbk(file()));
            EXPECT_TRUE(recordCommandsEnabled());
            EXPECT_TRUE(seam.messageBoxes().empty());
            EXPECT_EQ(bytesOf(file()), m_bytes);
            ASSERT_TRUE(fileLeftOpen());
            // Needs the fund to be the current database, hence the ASSERT just above. The open
            // succeeded for reading, and the refusal comes only with the first attempt to write.
            EXPECT_FALSE(store::AppendBlankRecord());
            EXPECT_EQ(store::LastDatabaseError(), store::DatabaseError::AccessDenied);
        }

        std::string m_bytes;
    };
}

TEST_F(ReadOnlyOpenTest, AFileThatRefusesWritingOpensForReading)
{
    // The open reads the file first to check its fields; the facility's open for writing comes second.
    store::FileSystem::failCall(store::FileSystem::Call::Open, 2, EACCES);
    openAnswering(file());
    expectShownAndLeftAsItIs();
}

TEST_F(ReadOnlyOpenTest, AFileOfMode0444OpensForReading)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "run as root, which may write any file";
    ASSERT_EQ(::chmod(file().c_str(), 0444), 0);
    openAnswering(file());
    expectShownAndLeftAsItIs();
}
