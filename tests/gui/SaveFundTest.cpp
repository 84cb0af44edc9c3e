/*
 * Checks what a save of the shown fund leaves in the file, in the save state and on screen. A
 * typical test fills the grid with showFund, queues the answers for the file dialog and message
 * box in the seam, chooses Save or Save As, and then reads the file back with the fundfile parser.
 * Answers must be queued before the command, because the dialogs come up inside it. The save mode
 * and the current path are shared between saves and decide whether the next Save asks for a file.
 * FailingSaveTest repeats one save many times with file operations made to fail.
 */
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gui/FundFileFixture.h"
#include "ledger/NumberRules.h"
#include "store/DatabaseError.h"
#include "store/FileSystem.h"
#include "ui/OpenCommand.h"
#include "ui/SaveCommands.h"

using namespace fundtest;
namespace pw = forms::purchasewindow;
namespace fs = store::FileSystem;

namespace
{
    // The figures agree with each other: 10000 less 1.5 % is 9850, 9850 × 1 × 0.995 is 9800.75,
    // and 9800.75 − 10000 is −199.25. Other tests compute from these cells, so a change here must
    // keep the sums right.
    const Row purchaseRow{"2015年7月16日", "10000", "1.5", "0.5", "9850", "1", "9800.75", "-199.25", "-199.25", ""};

    // The count includes the purchase row: dayRows(3) is the purchase followed by the days with
    // remarks "r1" and "r2". Zero needs its own case, because the purchase row would otherwise be
    // there anyway.
    std::vector<Row> dayRows(int count)
    {
        if (count == 0)
            return {};
        std::vector<Row> rows{purchaseRow};
        for (int i = 1; i < count; ++i)
            rows.push_back({"2015年7月17日", "", "", "", "", std::to_string(1 + i / 1000.0), "9900.5", "99.75", "-99.5",
                            "r" + std::to_string(i)});
        return rows;
    }

    // Returns −1 for a path that stat cannot reach, a value that no real mode can equal. Links are
    // followed, so the mode is that of the file behind them.
    int modeOf(const std::string &path)
    {
        struct stat st = {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }

    // The file holds one record, with this name, code and type (UTF-8).
    void expectOneRecordOf(const std::string &path, const char *name, const char *code, const char *type)
    {
        // An ASSERT that fails leaves just this helper; the calling test goes on with its next
        // step.
        const auto image = fundfile::parseFile(path);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->records.size(), 1u);
        EXPECT_EQ(fundfile::text(image->records[0], 1), gbk(name));
        EXPECT_EQ(fundfile::text(image->records[0], 2), gbk(code));
        EXPECT_EQ(fundfile::text(image->records[0], 3), gbk(type));
        EXPECT_TRUE(fundfile::textPaddedWithZeros(image->records[0], 1));
    }

    class SaveFundTest : public FundFileTest
    {
    protected:
        bool progressBarVisible() const
        {
            return runtime::ReadIntProperty(mw::ProgressBar, runtime::prop::Visible) != 0;
        }
    };
}

TEST_F(SaveFundTest, WritesEveryDataRowAsARecordOfTheFundFileLayout)
{
    // After this a save asks for a file, so saveAnswering has a dialog to answer.
    testsupport::asAfterNew();
    // The one-byte "a" pushes the two-byte GBK characters to odd offsets. A cut at 20 bytes
    // therefore keeps nine characters and the first half of the tenth.
    const std::string longRemark = "a备注超过二十个字节的一段文字";
    showFund("QDII(123456)偏股型",
             {
                 {"2015年7月16日", "10000.75", "1.5", "0.5", "9850", "1", "9800.75", "-199.25", "-199.25", ""},
                 {"2015年12月16日", "-3.9", "", "", "", "1.1", "10780.83", "980.08", "780.83", longRemark},
                 {"", "", "", "", "", "在此填入当日净值", "", "", "", ""},
             });
    // The creation time cannot be known exactly, so it is fenced in by one reading before the save
    // and one after it.
    const double before = ledger::Now().value;
    saveAnswering(dataPath("fund.dat"));
    const double after = ledger::Now().value;

    const auto image = fundfile::parseFile(dataPath("fund.dat"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->magic, "XQZT");
    EXPECT_EQ(image->version, 0x00010000);
    // Times are counted in days, so 1.0 / 86400 allows one second of difference.
    EXPECT_GE(image->created, before - 1.0 / 86400);
    EXPECT_LE(image->created, after + 1.0 / 86400);
    EXPECT_EQ(image->recordCount, 3);
    // Ids start at 1 and the file stores the next free one, hence 4 after three records.
    EXPECT_EQ(image->nextId, 4);
    EXPECT_EQ(image->recordSize, fundfile::FundRecordSize);
    EXPECT_TRUE(image->reservedZero);
    EXPECT_EQ(image->fileSize, std::size_t(fundfile::FundRecordsOffset + 3 * fundfile::FundRecordSize));

    const auto expected = fundFields();
    ASSERT_EQ(image->fields.size(), expected.size());
    // Each record starts with its four-byte id, so the first field lies at offset 4 and each later
    // one directly behind the field before it.
    int offset = 4;
    for (std::size_t f = 0; f < expected.size(); ++f)
    {
        SCOPED_TRACE(f + 1);
        EXPECT_EQ(image->fields[f].name, expected[f].name);
        EXPECT_EQ(image->fields[f].type, expected[f].type);
        EXPECT_EQ(image->fields[f].offset, offset);
        EXPECT_EQ(image->fields[f].maxLength, expected[f].maxLength);
        EXPECT_TRUE(image->descriptorPaddingZero[f]);
        offset += fundfile::fieldSize(expected[f]);
    }

    const auto &records = image->records;
    for (int r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        EXPECT_EQ(records[r].id, r + 1);
        EXPECT_EQ(fundfile::text(records[r], 1), gbk("QDII"));
        EXPECT_EQ(fundfile::text(records[r], 2), "123456");
        EXPECT_EQ(fundfile::text(records[r], 3), gbk("偏股型"));
        // These are the text fields. The fundfile helpers number fields from 1 while fieldBytes
        // counts from 0, so fieldBytes[3] below is field 4, the date.
        for (const int f : {1, 2, 3, 4, 13})
            EXPECT_TRUE(fundfile::textPaddedWithZeros(records[r], f)) << f;
    }
    EXPECT_EQ(fundfile::text(records[0], 4), gbk("2015年7月16日"));
    // The amount is an integer field: the cell's 10000.75 loses its fraction.
    EXPECT_EQ(fundfile::integer(records[0], 5), 10000);
    const double purchase[] = {1.5, 0.5, 9850, 1, 9800.75, -199.25, -199.25};
    for (int f = 6; f <= 12; ++f)
        EXPECT_EQ(fundfile::number(records[0], f), purchase[f - 6]) << f;
    EXPECT_EQ(fundfile::text(records[0], 13), "");

    // A 14-byte date fills its field without a NUL; a long remark is cut to 20 bytes, here inside a character.
    EXPECT_EQ(records[1].fieldBytes[3], gbk("2015年12月16日"));
    // −3.9 becomes −3, so the fraction is cut towards zero; rounding to nearest or down would both
    // give −4.
    EXPECT_EQ(fundfile::integer(records[1], 5), -3);
    // Empty number cells are stored as 0, here the first three values.
    const double day[] = {0, 0, 0, 1.1, 10780.83, 980.08, 780.83};
    for (int f = 6; f <= 12; ++f)
        EXPECT_EQ(fundfile::number(records[1], f), day[f - 6]) << f;
    EXPECT_EQ(records[1].fieldBytes[12], gbk(longRemark).substr(0, 20));

    // The row that still shows the prompt for a net value is written like the others. Its empty
    // date stays empty, and a net value text that is not a number becomes 0.
    EXPECT_EQ(fundfile::text(records[2], 4), "");
    EXPECT_EQ(fundfile::integer(records[2], 5), 0);
    for (int f = 6; f <= 12; ++f)
        EXPECT_EQ(fundfile::number(records[2], f), 0.0) << f;

    // Mode 0 together with a path means that the next Save writes there without asking.
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("fund.dat")));
    // Listing the whole folder also shows that the save left no temporary file behind.
    EXPECT_EQ(dataFolderEntries(), std::vector<std::string>{"fund.dat"});
    EXPECT_TRUE(seam.messageBoxes().empty());
}

TEST_F(SaveFundTest, TakesNameCodeAndTypeApartFromTheTitle)
{
    // The expected texts are what remains after the fields cut them: 40 bytes of name, 20 of code
    // and 8 of type. The last title has 21 two-byte characters before the bracket, 42 bytes, so
    // its name loses the last one. The type begins after the first ")", wherever that stands.
    struct Case
    {
        const char *title, *name, *code, *type;
    };
    const Case cases[] = {
        {"abc(123456)偏股型", "abc", "123456", "偏股型"},
        {"ab(qwert)混合型", "ab", "qwert", "混合型"},
        {"ab(qwertyu)x", "ab", "qwertyu", "x"},
        {"ab(cdef)(123456)xyz", "ab", "cdef", "(123456)"}, // the type field holds 8 bytes
        {"偏股型", "", "", "偏股型"},
        {"ab(cdefgh", "ab", "cdefgh", "ab(cdefg"},   // no ")": six bytes of code, the whole title as type
        {"x)y(123456", "x)y", "123456", "y(123456"}, // the ")" stands before the "("
        {"(1234567890123456789012)t", "", "12345678901234567890", "t"},
        {"一二三四五六七八九十一二三四五六七八九十一(1)t", "一二三四五六七八九十一二三四五六七八九十", "1", "t"},
    };
    int i = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.title);
        testsupport::asAfterNew();
        showFund(c.title, {purchaseRow});
        // Each title gets a file of its own, so no case meets the records or ids of the one
        // before.
        const std::string path = dataPath("title" + std::to_string(i++) + ".dat");
        saveAnswering(path);
        expectOneRecordOf(path, c.name, c.code, c.type);
    }
}

TEST_F(SaveFundTest, EndsAnOpenNavEditAndSavesTheTypedText)
{
    testsupport::asAfterNew();
    Row purchase = purchaseRow;
    // Just the net value changes; the row's value cell keeps 9800.75. The day's gain expected
    // below, 10780.83 − 9800.75 = 980.08, thus comes from that cell and is not computed anew from
    // 1.2.
    purchase[5] = "1.2";
    showFund("QDII(123456)偏股型", {purchase, {"2015年7月17日", "", "", "", "", "1.3", "100", "200", "300", ""}});
    saveAnswering(dataPath("fund.dat"));
    // Forgets the dialog of the first save, so that the empty list checked below speaks for the
    // second save alone.
    seam.clear();

    // Data rows start at grid row 2, under two heading rows, so row 3 is the second data row.
    clickCell(3, ledger::column::Nav);
    // The first key goes to the grid and opens the editor with "1"; the rest must go to the
    // editor, which then holds "1.1".
    typeText(grid(), "1");
    typeText(editor(), ".1");
    ASSERT_TRUE(grid()->isEditing());
    testsupport::asUnchanged();
    choose(mw::menu::Save);

    EXPECT_TRUE(seam.fileDialogs().empty());
    EXPECT_FALSE(grid()->isEditing());
    EXPECT_EQ(cell(3, 5), "1.1");
    // The edit ended on its cell before the save ran: the row is computed, 9850 × 1.1 × 0.995.
    EXPECT_EQ(cell(3, 6), "10780.83");
    EXPECT_EQ(cell(3, 7), "980.08");
    EXPECT_EQ(cell(3, 8), "780.83");
    EXPECT_EQ(navColour(3), ledger::NavGreen);
    // The edit finished by the save counts as a change, and the save does not take the flag back.
    EXPECT_EQ(ui::documentModified, 1);
    EXPECT_EQ(cursor(), (runtime::CellPos{3, 5}));

    const auto image = fundfile::parseFile(dataPath("fund.dat"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->records.size(), 2u);
    // A grid column is stored in the field numbered four higher, after name, code and type: column
    // 5 is field 9, and column 8 is field 12.
    EXPECT_EQ(fundfile::number(image->records[1], 9), 1.1);
    EXPECT_EQ(fundfile::number(image->records[1], 10), 10780.83);
    EXPECT_EQ(fundfile::number(image->records[1], 12), 780.83);
}

// The save steps the cursor one column left and back with the grid focused: the selection goes,
// and a cursor in column 0 steps off the grid.
TEST_F(SaveFundTest, PutsTheCursorBackClearsTheSelectionAndFocusesTheGrid)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(3));
    saveAnswering(dataPath("fund.dat"));
    struct Case
    {
        runtime::CellPos before, after;
    };
    const Case cases[] = {
        {{3, 2}, {3, 2}}, {{2, 9}, {2, 9}}, {{3, 1}, {3, 1}}, {{3, 0}, {-1, -1}}, {{-1, -1}, {-1, -1}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.before.row << "," << c.before.column);
        runtime::SetCursorCell(mw::Grid, c.before.row, c.before.column);
        // The case without a cursor cell also runs without a selection.
        if (c.before.row >= 0)
            grid()->model().selectRange({2, 0, 4, 9});
        // The focus is moved away first, since the check for the grid's focus would otherwise pass
        // without the save doing anything.
        widget(mw::Toolbar)->setFocus();
        choose(mw::menu::Save);
        EXPECT_EQ(cursor(), c.after);
        EXPECT_FALSE(grid()->model().hasSelection());
        EXPECT_TRUE(grid()->hasFocus());
        // The count stays 3 through all the rounds: a save replaces the records and does not add
        // to them.
        EXPECT_EQ(fundfile::parseFile(dataPath("fund.dat"))->recordCount, 3);
    }
}

TEST_F(SaveFundTest, CancelInTheDialogWritesNothingAndAsksAgainNextTime)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", {purchaseRow});
    seam.cancelFileDialog();
    choose(mw::menu::Save);

    ASSERT_EQ(seam.fileDialogs().size(), 1u);
    const runtime::FileDialogRequest &request = seam.fileDialogs()[0];
    EXPECT_TRUE(request.save);
    // The folder handed to the save dialog ends in a slash.
    EXPECT_EQ(request.initialFolder, gbk(dataFolder() + "/"));
    EXPECT_EQ(request.fileName, gbk("QDII(123456)偏股型"));
    EXPECT_TRUE(dataFolderEntries().empty());
    EXPECT_FALSE(progressBarVisible());
    // Mode 1 is the state after New. A cancelled dialog must leave it, or the next Save would not
    // ask.
    EXPECT_EQ(ui::saveMode, 1);
    EXPECT_EQ(ui::currentFilePathText(), "");

    seam.cancelFileDialog();
    choose(mw::menu::Save);
    EXPECT_EQ(seam.fileDialogs().size(), 2u);

    // Save As of a fund that has its file, cancelled: the file stays the fund's, the next Save asks.
    saveAnswering(dataPath("fund.dat"));
    const std::string saved = bytesOf(dataPath("fund.dat"));
    seam.cancelFileDialog();
    choose(mw::menu::SaveAs);
    // Mode 2 is set by choosing Save As and outlives the cancel, while the path stays. That is why
    // the next plain Save asks although the fund has a file.
    EXPECT_EQ(ui::saveMode, 2);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("fund.dat")));
    seam.cancelFileDialog();
    choose(mw::menu::Save);
    // The seam was not cleared in between, so all the dialogs count: two cancelled saves, the
    // answered one, the cancelled Save As and the cancelled Save after it.
    EXPECT_EQ(seam.fileDialogs().size(), 5u);
    EXPECT_EQ(bytesOf(dataPath("fund.dat")), saved);
    EXPECT_TRUE(seam.allAnswersUsed());
}

TEST_F(SaveFundTest, ShowsTheProgressBarCentredAndAdvancesItByItsStep)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(3));
    bool shownAtDialog = false;
    // Runs while the file dialog is up, the one moment at which the bar can be seen from outside
    // the save. It captures a local by reference and is therefore taken out again right after the
    // save.
    seam.whileShown = [&] {
        shownAtDialog = progressBarVisible()
            && runtime::ReadIntProperty(mw::ProgressBar, runtime::prop::ProgressPosition) == 0;
    };
    saveAnswering(dataPath("fund.dat"));
    seam.whileShown = nullptr;
    EXPECT_TRUE(shownAtDialog);
    const int width = runtime::ReadIntProperty(mw::Self, runtime::prop::Width);
    const int height = runtime::ReadIntProperty(mw::Self, runtime::prop::Height);
    // The half is computed as a floating-point number and then cut, so a height of 601 gives 300.
    EXPECT_EQ(runtime::ReadIntProperty(mw::ProgressBar, runtime::prop::Top), static_cast<int>(height / 2.0));
    EXPECT_EQ(runtime::ReadIntProperty(mw::ProgressBar, runtime::prop::Left), static_cast<int>(width / 2.0 - 150.0));

    struct Case
    {
        int dataRows, position;
    };
    // In these cases the bar ends at the number of rows up to 199 and at half of it for 250. The
    // 30 rows run twice to show that the second save starts from 0 and not from 30. The empty fund
    // follows a bar left at 125, so its 0 shows that the bar is set back even when there is no row
    // to write.
    const Case cases[] = {{30, 30}, {30, 30}, {199, 199}, {250, 125}, {0, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.dataRows);
        showFund("QDII(123456)偏股型", dayRows(c.dataRows));
        // The fund has its file by now, so these saves write into it without a dialog.
        choose(mw::menu::Save);
        EXPECT_EQ(runtime::ReadIntProperty(mw::ProgressBar, runtime::prop::ProgressPosition), c.position);
        EXPECT_FALSE(progressBarVisible());
        const auto image = fundfile::parseFile(dataPath("fund.dat"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->recordCount, c.dataRows);
        EXPECT_EQ(image->fileSize, std::size_t(fundfile::FundRecordsOffset + c.dataRows * fundfile::FundRecordSize));
    }
    // Record ids carried on through all the saves: 3 + 30 + 30 + 199 + 250.
    EXPECT_EQ(fundfile::parseFile(dataPath("fund.dat"))->nextId, 1 + 3 + 30 + 30 + 199 + 250);
}

TEST_F(SaveFundTest, KeepsThePermissionBitsOfTheFundFile)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(2));
    saveAnswering(dataPath("fund.dat"));
    // A new file under the usual umask of 022 would get 0644 at most, so 0640 here and 0604 below
    // can only come from the file that was there before.
    ASSERT_EQ(::chmod(dataPath("fund.dat").c_str(), 0640), 0);
    choose(mw::menu::Save);
    EXPECT_EQ(modeOf(dataPath("fund.dat")), 0640);

    // A name without an extension is created anew with the facility's extension every time.
    testsupport::asAfterSaveAs();
    saveAnswering(dataPath("plain"));
    ASSERT_EQ(::chmod(dataPath("plain.QZT").c_str(), 0604), 0);
    testsupport::asAfterSaveAs();
    saveAnswering(dataPath("plain"));
    EXPECT_EQ(modeOf(dataPath("plain.QZT")), 0604);
    const auto image = fundfile::parseFile(dataPath("plain.QZT"));
    ASSERT_TRUE(image);
    // Ids start again at 1 in this file, whereas a save into an existing name with an extension
    // carries them on.
    EXPECT_EQ(image->records.front().id, 1);
    EXPECT_EQ(dataFolderEntries(), (std::vector<std::string>{"fund.dat", "plain.QZT"}));
}

// A chosen file that the facility refuses to open, or that holds no fund's records, is not
// written over: the box says why, and the fund stays where it was.
TEST_F(SaveFundTest, AChosenFileThatIsNoFundFileIsLeftAsItWasAndTheBoxSaysWhy)
{
    // A valid file with one record, whose count in bytes 16 to 19 is then overwritten with four
    // 0xff bytes, which read as the integer −1.
    std::string countMinusOne = fundFileBytes({{"QDII", "123456", "偏股型", "2015年7月16日", 10000, {1}, ""}});
    countMinusOne.replace(16, 4, 4, '\xff');
    // One above the version 0x00010000 that a save writes.
    const std::string tooNew = fundFileBytes({}, 0x00010001);
    // Well formed, but with the first field alone, so the file itself can be opened and the
    // failure comes from the fields it lacks.
    std::vector<fundfile::FieldSpec> oneField = fundFields();
    oneField.resize(1);
    const std::string foreign = fundfile::build(oneField, 0, [](int, std::size_t) { return std::string(); });
    struct Case
    {
        const char *what;
        std::string bytes;
        int error;
    };
    const Case cases[] = {
        {"notes", "just some notes, not a fund", store::DatabaseError::NotDatabaseFile},
        {"record count -1", countMinusOne, store::DatabaseError::NotDatabaseFile},
        {"a newer version", tooNew, store::DatabaseError::VersionTooHigh},
        {"one field only", foreign, store::DatabaseError::NoSuchField},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Boxes of the previous case would otherwise count towards the single one expected here.
        seam.clear();
        fundfile::writeFile(dataPath("other.dat"), c.bytes);
        testsupport::asAfterNew();
        showFund("QDII(123456)偏股型", dayRows(2));
        seam.answerMessageBox(runtime::msgbox::AnswerOk);
        saveAnswering(dataPath("other.dat"));
        ASSERT_EQ(seam.messageBoxes().size(), 1u);
        const std::string &text = seam.messageBoxes()[0].text;
        EXPECT_NE(text.find(gbk(dataPath("other.dat"))), std::string::npos);
        EXPECT_NE(text.find(store::DatabaseErrorText(c.error)), std::string::npos) << testsupport::utf8(text);
        EXPECT_EQ(seam.messageBoxes()[0].caption, gbk("保存"));
        // The bytes are compared in full, so even a changed header would show.
        EXPECT_EQ(bytesOf(dataPath("other.dat")), c.bytes);
        EXPECT_EQ(dataFolderEntries(), std::vector<std::string>{"other.dat"});
        EXPECT_FALSE(progressBarVisible());
        // The fund stays where it was: the next Save asks for a file again.
        EXPECT_EQ(ui::saveMode, 1);
        EXPECT_EQ(ui::currentFilePathText(), "");
    }
}

// With no file chosen or opened, a plain Save has nothing to write into and asks as Save As does.
TEST_F(SaveFundTest, APlainSaveWithoutAnyFileAsksForOne)
{
    // There is no asAfterNew here on purpose: the mode is 0, which normally means writing without
    // asking, but the path is empty.
    showFund("QDII(123456)偏股型", dayRows(2));
    ASSERT_EQ(ui::saveMode, 0);
    seam.cancelFileDialog();
    ui::SaveFundFile();
    processEvents();
    ASSERT_EQ(seam.fileDialogs().size(), 1u);
    EXPECT_TRUE(seam.fileDialogs()[0].save);
    EXPECT_EQ(seam.fileDialogs()[0].fileName, gbk("QDII(123456)偏股型"));
    EXPECT_TRUE(seam.messageBoxes().empty());
    EXPECT_TRUE(dataFolderEntries().empty());
    // The cancel changes neither mode nor path, so the next call finds the same state and asks
    // again.
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_EQ(ui::currentFilePathText(), "");

    seam.answerFileDialog(gbk(dataPath("fund.dat")));
    EXPECT_TRUE(ui::SaveFundFile());
    EXPECT_EQ(fundfile::parseFile(dataPath("fund.dat"))->recordCount, 2);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("fund.dat")));
    // From then on the plain Save writes into that file without asking.
    choose(mw::menu::Save);
    // Two dialogs are the cancelled and the answered one; the Save from the menu added none.
    EXPECT_EQ(seam.fileDialogs().size(), 2u);
    EXPECT_TRUE(seam.messageBoxes().empty());
}

TEST_F(SaveFundTest, DiskFullLeavesTheFundFileAsItWas)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(3));
    saveAnswering(dataPath("fund.dat"));
    const std::string old = bytesOf(dataPath("fund.dat"));
    // This is 597 records more than the old file holds. Their text fields alone take 102 bytes
    // each, about 60000 bytes together, well over the 20000 that the limit below allows on top of
    // the old size.
    showFund("QDII(123456)偏股型", dayRows(600));

    // Painting after a fork would wait for the raster engine's threads, which the child lacks.
    mainWindow()->hide();
    processEvents();
    // The limit holds for a whole process, so the save runs in a child and the test program itself
    // stays unlimited.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error instead, and the save has to deal with that as
        // with a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = old.size() + 20000;
        const rlimit fileSize{limit, limit};
        // _exit skips destructors, exit handlers and the flushing of copied output buffers, which
        // belong to the parent. The status tells the parent what happened: 2 when the limit could
        // not be set, 1 for a wrong number of boxes, 0 for exactly one.
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(2);
        seam.clear();
        seam.answerMessageBox(runtime::msgbox::AnswerOk);
        // Called directly, since the child should not depend on menus and events of the window it
        // inherited.
        ui::OnFileSave();
        ::_exit(seam.messageBoxes().size() == 1 ? 0 : 1);
    }
    int status = 0;
    pid_t waited = 0;
    // Polls for at most 600 × 0.1 s, one minute, so a child that hangs cannot hang the whole test
    // run.
    for (int i = 0; i < 600 && waited == 0; ++i)
    {
        waited = ::waitpid(child, &status, WNOHANG);
        if (waited == 0)
            ::usleep(100000);
    }
    // The child is killed and collected before FAIL, because FAIL returns from the test at once.
    if (waited == 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the save in the child process did not end";
    }
    // An error from waitpid gives −1, which also ends the loop above and is caught here.
    ASSERT_EQ(waited, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the message box was not shown exactly once";
    EXPECT_EQ(bytesOf(dataPath("fund.dat")), old);
    EXPECT_EQ(dataFolderEntries(), std::vector<std::string>{"fund.dat"});
}

namespace
{
    // Saves whose file operations fail one at a time: the fund file must hold its old bytes or
    // the whole new file, nothing may be left beside it, and the user is told exactly when it failed.
    class FailingSaveTest : public SaveFundTest
    {
    protected:
        enum class Target
        {
            Existing, // a plain save into the fund's file
            New       // a save after New into a file that is not there yet
        };

        // Must run first in each test. It makes the fund file with two records, then saves four
        // rows once without faults, and keeps what that save started from, what it produced and
        // how many file operations it made. The fault rounds are bounded by these counts and
        // compared with these bytes.
        void prepare(Target target)
        {
            m_target = target;
            testsupport::asAfterNew();
            showFund("QDII(123456)偏股型", dayRows(2));
            saveAnswering(path());
            // For a new file the empty string stands for "no file"; saveWithFault checks
            // separately that there really is none.
            m_old = target == Target::Existing ? bytesOf(path()) : std::string();
            showFund("QDII(123456)偏股型", dayRows(4));
            // The counters start again here, so that they cover runSave() and not the preparing
            // save above.
            fs::resetFaults();
            runSave();
            // CurrentDirectory has to be the last kind: one added behind it would be neither
            // counted nor made to fail.
            for (int k = 0; k <= static_cast<int>(fs::Call::CurrentDirectory); ++k)
                m_calls[k] = fs::callCount(static_cast<fs::Call>(k));
            ASSERT_TRUE(seam.messageBoxes().empty());
            m_new = bytesOf(path());
            ASSERT_EQ(fundfile::parseFile(path())->recordCount, 4);
        }

        long calls(fs::Call kind) const { return m_calls[static_cast<int>(kind)]; }

        std::string path() const { return dataPath("fund.dat"); }

        // Puts the starting state back and then saves, so that all rounds do the same work. With
        // the old bytes restored the record ids continue from the same number each time, and a
        // complete result equals m_new except for the creation time. A new file is removed and
        // asked for again.
        void runSave()
        {
            if (m_target == Target::Existing)
            {
                fundfile::writeFile(path(), m_old);
                choose(mw::menu::Save);
            }
            else
            {
                std::filesystem::remove(path());
                testsupport::asAfterNew();
                saveAnswering(path());
            }
        }

        // The creation time of a new file is the moment of its save.
        static std::string withoutCreationTime(std::string bytes)
        {
            // Bytes 8 to 15 hold the creation time. Anything shorter than 16 bytes is left as it
            // is, since a damaged file may be that short and replace would throw for a start
            // behind the end.
            if (bytes.size() >= 16)
                bytes.replace(8, 8, 8, '\0');
            return bytes;
        }

        // One save with the fault armed; false when the save failed.
        bool saveWithFault(fs::Call kind, long n, bool fromThenOn)
        {
            seam.clear();
            seam.answerMessageBox(runtime::msgbox::AnswerOk);
            fs::resetFaults();
            // A failing write reports a full disk, the other kinds an input/output error. With the
            // kind Any the error is EIO even if the n-th call happens to be a write.
            const int error = kind == fs::Call::Write ? ENOSPC : EIO;
            fs::failCall(kind, n, error, fromThenOn);
            runSave();
            // Disarmed before the checks, so that nothing below can meet the fault.
            fs::resetFaults();

            const std::string now = bytesOf(path());
            const bool complete = withoutCreationTime(now) == withoutCreationTime(m_new);
            // Comparing bytes is not enough for a new file: an empty one left behind would equal
            // the empty m_old, so the file must also be absent.
            const bool untouched = now == m_old && (m_target == Target::Existing || !std::filesystem::exists(path()));
            const bool told = seam.messageBoxes().size() == 1;
            EXPECT_TRUE(complete || untouched) << "the fund file is damaged";
            // Once the new file is in place the fund is saved, whatever failed after that.
            EXPECT_EQ(told, !complete) << (told ? "a save whose file is in place was reported as failed"
                                                : "a failed save was not reported");
            EXPECT_LE(seam.messageBoxes().size(), 1u);
            if (told)
            {
                EXPECT_NE(seam.messageBoxes()[0].text.find(gbk(path())), std::string::npos);
                // The reason: the system's text, or the facility's own code for a count it could not read.
                const std::string &text = seam.messageBoxes()[0].text;
                EXPECT_TRUE(text.find(std::strerror(error)) != std::string::npos
                            || text.find(store::DatabaseErrorText(store::DatabaseError::RecordCountFailed))
                                != std::string::npos)
                    << testsupport::utf8(text);
            }
            // Only a failed save into a new file stays in mode 1 and asks again; a failed plain
            // save keeps mode 0 and its file.
            EXPECT_EQ(ui::saveMode, told && m_target == Target::New ? 1 : 0);
            // This holds for a failed save into a new file too, because the path is still the one
            // from the saves in prepare().
            EXPECT_EQ(ui::currentFilePathText(), gbk(path()));
            const auto entries = dataFolderEntries();
            // An empty folder is right only after a failed save into a new file, and the check of
            // the bytes above covers the other case.
            EXPECT_TRUE(entries.empty() || entries == std::vector<std::string>{"fund.dat"}) << entries.size();
            return !told;
        }

        void failEachCallOnce()
        {
            const long total = calls(fs::Call::Any);
            ASSERT_GT(total, 0);
            int failed = 0;
            // Goes one past the last counted call, so the range ends with a fault that a save
            // without other trouble does not reach.
            for (long n = 1; n <= total + 1; ++n)
            {
                SCOPED_TRACE(testing::Message() << "call " << n << " of " << total);
                if (!saveWithFault(fs::Call::Any, n, false))
                    ++failed;
                // Stops at the first bad round; the rounds after it would mostly repeat the same
                // report.
                if (HasFailure())
                    return;
            }
            // If no round failed, the faults never reached the save and the other checks would
            // prove nothing.
            EXPECT_GT(failed, 0);
            // The fault lies behind the last call, so the save must succeed: with 12 calls, number
            // 13 is never made.
            EXPECT_TRUE(saveWithFault(fs::Call::Any, total + 1, false));
        }

        // Every call of one kind fails from the n-th on, as when the disk is full. (With every
        // kind failing at once nothing could remove the temporary file.)
        void failEveryCallFromTheNth()
        {
            // Starts at 1 to leave out Any, for the reason given above.
            for (int k = 1; k <= static_cast<int>(fs::Call::CurrentDirectory); ++k)
            {
                const auto kind = static_cast<fs::Call>(k);
                const long total = calls(kind);
                for (long n = 1; n <= total + 1; ++n)
                {
                    SCOPED_TRACE(testing::Message() << "kind " << k << ", from call " << n << " of " << total);
                    const bool saved = saveWithFault(kind, n, true);
                    // The fault is then out of reach and the save must succeed. A kind that the
                    // save does not use has a total of 0, so it runs this one round alone.
                    if (n > total)
                    {
                        EXPECT_TRUE(saved);
                    }
                    if (HasFailure())
                        return;
                }
            }
        }

    private:
        Target m_target = Target::Existing;
        std::string m_old;
        std::string m_new;
        // Indexed by the kind of call, with a slot for Any as well, which calls() needs for the
        // total.
        long m_calls[static_cast<int>(fs::Call::CurrentDirectory) + 1] = {};
    };
}

TEST_F(FailingSaveTest, IntoTheFundsFileWithOneCallFailing)
{
    // The loop relies on the counts and bytes that prepare() has stored, so the order of the two
    // matters.
    prepare(Target::Existing);
    failEachCallOnce();
}

TEST_F(FailingSaveTest, IntoTheFundsFileWithEveryCallFailingFromOneOn)
{
    prepare(Target::Existing);
    failEveryCallFromTheNth();
}

TEST_F(FailingSaveTest, IntoANewFileWithOneCallFailing)
{
    prepare(Target::New);
    failEachCallOnce();
}

TEST_F(FailingSaveTest, IntoANewFileWithEveryCallFailingFromOneOn)
{
    prepare(Target::New);
    failEveryCallFromTheNth();
}

// Names, codes and types with brackets, as registered or opened, come back exactly: in the file
// and in the title after an open.
TEST_F(SaveFundTest, TheRegisteredOrOpenedIdentityRoundTripsWhateverBracketsItHolds)
{
    struct Case
    {
        const char *name, *code, *type;
    };
    // The third case has the title "ab(cdef)(123456)xyz", which the test of bare titles takes
    // apart as code "cdef" and type "(123456)". Here code and type must come back as registered,
    // so they cannot be taken from the title. The name "(" with code ")" and type "()" gives
    // "(())()", which could be split in several ways.
    const Case cases[] = {
        {"华夏恒生ETF联接(QDII)A", "000071", "QDII"},
        {"abc", "123456", "ETF(A)"},
        {"ab(cdef)", "123456", "xyz"},
        {"ab", "qwert", "混合型"},
        {"ab", "qwertyu", "x"},
        {"abc", "123456", "偏股型"},
        {"(", ")", "()"},
        {"", "", ""},
    };
    int i = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The identity enters through the registration window, part by part, and not as a finished
        // title.
        registerPurchase({{pw::NameBox, c.name}, {pw::CodeBox, c.code}, {pw::TypeCombo, c.type}});
        ASSERT_EQ(cell(0, 1), std::string(c.name) + "(" + c.code + ")" + c.type);
        const std::string path = dataPath("identity" + std::to_string(i++) + ".dat");
        saveAnswering(path);
        expectOneRecordOf(path, c.name, c.code, c.type);
        const std::string saved = bytesOf(path);

        // Another fund shown in between; the open brings the identity back, and a Save keeps it.
        showFund("x(1)y", {purchaseRow});
        openAnswering(path);
        EXPECT_EQ(cell(0, 1), std::string(c.name) + "(" + c.code + ")" + c.type);
        choose(mw::menu::Save);
        expectOneRecordOf(path, c.name, c.code, c.type);
        // Byte for byte but the record id, which carries on.
        EXPECT_EQ(bytesOf(path).substr(fundfile::FundRecordsOffset + 4), saved.substr(fundfile::FundRecordsOffset + 4));
    }
}

TEST_F(SaveFundTest, ProposesTheTitleWithDatWhenItHoldsADotAndTakesWhatIsTypedAsTyped)
{
    struct Case
    {
        const char *title, *proposed;
    };
    // A typed name without a dot gets the facility's extension, but one with a dot is used
    // unchanged. A title with a dot would therefore end up without a proper extension, and ".dat"
    // is added to it, even directly after a final dot.
    const Case cases[] = {
        {"Fund2.0(123456)QDII", "Fund2.0(123456)QDII.dat"},
        {"a.(1).", "a.(1)..dat"},
        {"QDII(123456)偏股型", "QDII(123456)偏股型"},
        {"", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.title);
        seam.clear();
        testsupport::asAfterNew();
        showFund(c.title, {purchaseRow});
        seam.cancelFileDialog();
        choose(mw::menu::Save);
        ASSERT_EQ(seam.fileDialogs().size(), 1u);
        EXPECT_EQ(seam.fileDialogs()[0].fileName, gbk(c.proposed));
    }
    // The proposal saved in the data folder is found again by the Open dialog's "*.dat".
    seam.clear();
    testsupport::asAfterNew();
    showFund("Fund2.0(123456)QDII", {purchaseRow});
    saveAnswering(dataPath("Fund2.0(123456)QDII.dat"));
    EXPECT_EQ(dataFolderEntries(), std::vector<std::string>{"Fund2.0(123456)QDII.dat"});
    // A typed name with a "." of its own is used unchanged.
    testsupport::asAfterSaveAs();
    saveAnswering(dataPath("mine.fund"));
    EXPECT_TRUE(std::filesystem::exists(dataPath("mine.fund")));
}

TEST_F(SaveFundTest, AFailedSaveAsLeavesTheFundWhereItWasSoSaveAsksAgain)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(2));
    saveAnswering(dataPath("fund.dat"));
    const std::string saved = bytesOf(dataPath("fund.dat"));

    seam.answerMessageBox(runtime::msgbox::AnswerOk);
    // The folder "gone" does not exist, so the dialog succeeds and the failure comes from the save
    // behind it.
    seam.answerFileDialog(gbk(dataPath("gone/fund.dat")));
    choose(mw::menu::SaveAs);
    ASSERT_EQ(seam.messageBoxes().size(), 1u);
    // Mode and path are those from before the choice: the failed path is not taken over, and mode
    // 2 makes the next Save ask.
    EXPECT_EQ(ui::saveMode, 2);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("fund.dat")));

    // The plain Save asks again, and this time it works.
    seam.answerFileDialog(gbk(dataPath("other.dat")));
    choose(mw::menu::Save);
    // One dialog each for the first save, the failed Save As and the Save that asked again.
    EXPECT_EQ(seam.fileDialogs().size(), 3u);
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("other.dat")));
    EXPECT_EQ(bytesOf(dataPath("fund.dat")), saved);
    EXPECT_EQ(fundfile::parseFile(dataPath("other.dat"))->recordCount, 2);
    EXPECT_TRUE(seam.allAnswersUsed());
}

TEST_F(SaveFundTest, AFundFileThatIsALinkIsSavedThroughTheLink)
{
    std::filesystem::create_directory(dataPath("real"));
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(2));
    saveAnswering(dataPath("real/fund.dat"));
    ASSERT_EQ(::chmod(dataPath("real/fund.dat").c_str(), 0640), 0);
    // A relative target counts from the folder that holds the link, not from the program's current
    // folder, so the save has to resolve it the same way.
    std::filesystem::create_symlink("real/fund.dat", dataPath("link.dat"));
    std::filesystem::create_symlink("link.dat", dataPath("link-of-link.dat"));
    // A link to a file that is not there yet: the save makes the file where it points.
    std::filesystem::create_symlink("real/new.dat", dataPath("dangling.dat"));

    openAnswering(dataPath("link-of-link.dat"));
    showFund("QDII(123456)偏股型", dayRows(5));
    choose(mw::menu::Save);
    // A save that renamed its new file onto the chosen path would replace the link by a regular
    // file; the rename has to happen at the end of the chain.
    EXPECT_TRUE(std::filesystem::is_symlink(dataPath("link.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(dataPath("link-of-link.dat")));
    EXPECT_EQ(fundfile::parseFile(dataPath("real/fund.dat"))->recordCount, 5);
    // Two ids went to the first save and five to this one, so the next free id is 8.
    EXPECT_EQ(fundfile::parseFile(dataPath("real/fund.dat"))->nextId, 1 + 2 + 5);
    EXPECT_EQ(modeOf(dataPath("real/fund.dat")), 0640);

    testsupport::asAfterSaveAs();
    saveAnswering(dataPath("dangling.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(dataPath("dangling.dat")));
    EXPECT_EQ(fundfile::parseFile(dataPath("real/new.dat"))->recordCount, 5);
    // Nothing was left beside the links either; "real" is listed as one entry.
    EXPECT_EQ(dataFolderEntries(), (std::vector<std::string>{"dangling.dat", "link-of-link.dat", "link.dat", "real"}));
    EXPECT_TRUE(seam.messageBoxes().empty());

    // A loop of links is no file: the save says so and changes nothing.
    std::filesystem::create_symlink("loop-b.dat", dataPath("loop-a.dat"));
    std::filesystem::create_symlink("loop-a.dat", dataPath("loop-b.dat"));
    seam.answerMessageBox(runtime::msgbox::AnswerOk);
    testsupport::asAfterSaveAs();
    saveAnswering(dataPath("loop-a.dat"));
    EXPECT_EQ(seam.messageBoxes().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(dataPath("loop-a.dat")));
}

TEST_F(SaveFundTest, TheReplacementNeverMeetsTheUsersFilesAndFitsAnyName)
{
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(2));
    // The most obvious name for a temporary file is already taken by a file of the user.
    fundfile::writeFile(dataPath("fund.dat.tmp"), "the user's own");
    saveAnswering(dataPath("fund.dat"));
    choose(mw::menu::Save);
    EXPECT_EQ(bytesOf(dataPath("fund.dat.tmp")), "the user's own");

    // Names as long as the file system allows, into a new file and into an existing one.
    for (const std::size_t length : {251u, 252u, 254u, 255u})
    {
        SCOPED_TRACE(length);
        // File names end at 255 bytes on the usual Linux file systems. A temporary name made by
        // adding four characters would still fit for 251 but not for 252, and for 255 not even one
        // more character fits.
        const std::string name = std::string(length - 4, 'n') + ".dat";
        testsupport::asAfterSaveAs();
        saveAnswering(dataPath(name));
        // The first save created the file; this one replaces it and so takes the other way through
        // the save.
        choose(mw::menu::Save);
        EXPECT_EQ(fundfile::parseFile(dataPath(name))->recordCount, 2);
    }
    EXPECT_TRUE(seam.messageBoxes().empty());
    // The six are fund.dat, the user's fund.dat.tmp and the four long names.
    EXPECT_EQ(dataFolderEntries().size(), 6u) << "nothing left beside the funds";
}

// The program's folder and the chosen name hold characters GBK lacks; both reach the file system
// as they are.
TEST_F(SaveFundTest, APathWithCharactersGbkLacksSavesAndOpensThere)
{
    const std::string folder = programFolder() + "/françois😀";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // The program folder must be changed while no window is open: the start window loaded
    // afterwards works with the new folder, as its "databases" folder shows.
    runtime::DestroyAllWindows();
    processEvents();
    runtime::SetProgramDirectoryForTesting(runtime::pathTextFromUtf8(folder));
    ASSERT_TRUE(runtime::LoadStartWindow(mw::Window));
    processEvents();
    ASSERT_TRUE(std::filesystem::is_directory(folder + "/databases"));

    const std::string path = folder + "/databases/基金😀ß.dat";
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(3));
    // The path goes through pathTextFromUtf8 and not through gbk(), which has no bytes for some of
    // these characters.
    seam.answerFileDialog(runtime::pathTextFromUtf8(path));
    choose(mw::menu::Save);
    ASSERT_EQ(seam.fileDialogs().size(), 1u);
    EXPECT_EQ(runtime::utf8FromPathText(seam.fileDialogs()[0].initialFolder), folder + "/databases/");
    EXPECT_TRUE(seam.messageBoxes().empty());
    EXPECT_EQ(fundfile::parseFile(path)->recordCount, 3);
    EXPECT_FALSE(std::filesystem::exists(folder + "/databases/基金?ß.dat"));

    showFund("x(1)y", {purchaseRow});
    seam.answerFileDialog(runtime::pathTextFromUtf8(path));
    choose(mw::menu::Open);
    // The open dialog gets its folder without the final slash that the save dialog's folder has.
    EXPECT_EQ(seam.fileDialogs().back().initialFolder, runtime::pathTextFromUtf8(folder + "/databases"));
    EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
    // Three data rows under the two heading rows.
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(runtime::utf8FromPathText(ui::currentFilePathText()), path);
    choose(mw::menu::Save);
    EXPECT_TRUE(seam.messageBoxes().empty());
    // Ids 1 to 3 went to the first save and 4 to 6 to this one.
    EXPECT_EQ(fundfile::parseFile(path)->nextId, 7) << "the plain Save wrote into the opened file";
}

namespace
{
    // A folder that only root can make read-only for root: a read-only bind mount of itself.
    // Unmounted when the test ends.
    class ReadOnlyFolder
    {
    public:
        // Two calls are needed, because Linux ignores the read-only flag while it makes a bind
        // mount and accepts it only in a remount. If the second call fails, the folder is mounted
        // but writable, so the two results are kept apart.
        explicit ReadOnlyFolder(const std::string &folder)
            : m_folder(folder)
        {
            if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return;
            m_mounted = true;
            m_readOnly = ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        }
        ~ReadOnlyFolder()
        {
            // Depends on the mount and not on readOnly(), so a mount that stayed writable is
            // undone as well.
            if (m_mounted)
                ::umount(m_folder.c_str());
        }
        // A copy would unmount the same folder a second time.
        ReadOnlyFolder(const ReadOnlyFolder &) = delete;
        ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

        bool readOnly() const { return m_readOnly; }

    private:
        std::string m_folder;
        bool m_mounted = false;
        bool m_readOnly = false;
    };
}

// A fund file that may be read but not written: it opens, a plain Save says why it cannot write
// it and leaves it alone, and Save As puts the fund into another file.
TEST_F(SaveFundTest, AFundFileThatMayOnlyBeReadOpensAndSaveAsSavesIt)
{
    const std::string folder = dataPath("backup");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string file = folder + "/fund.dat";
    testsupport::asAfterNew();
    showFund("QDII(123456)偏股型", dayRows(3));
    // The file has to be written before the folder or the file is locked.
    saveAnswering(file);
    const std::string saved = bytesOf(file);

    // Filled only for root. Its destructor unmounts the folder whichever way the test ends,
    // including an early return from an ASSERT or the skip below.
    std::optional<ReadOnlyFolder> mounted;
    int expectedError = EACCES;
    // Permission bits do not stop root from writing, so root needs a read-only mount, and the
    // error is then EROFS and not EACCES.
    if (::geteuid() == 0)
    {
        mounted.emplace(folder);
        if (!mounted->readOnly())
            GTEST_SKIP() << "cannot make a folder read-only for root (a read-only bind mount)";
        expectedError = EROFS;
    }
    else
    {
        // The folder itself stays writable, so a rename over the file would still work. The
        // expected EACCES means that the save must respect the file's own permission bits.
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    }

    showFund("x(1)y", {purchaseRow});
    openAnswering(file);
    EXPECT_TRUE(seam.messageBoxes().empty());
    EXPECT_EQ(cell(0, 1), "QDII(123456)偏股型");
    EXPECT_EQ(rowCount(), 5);
    EXPECT_TRUE(recordCommandsEnabled());

    seam.answerMessageBox(runtime::msgbox::AnswerOk);
    choose(mw::menu::Save);
    ASSERT_EQ(seam.messageBoxes().size(), 1u);
    EXPECT_NE(seam.messageBoxes()[0].text.find(std::strerror(expectedError)), std::string::npos)
        << testsupport::utf8(seam.messageBoxes()[0].text);
    EXPECT_EQ(bytesOf(file), saved);
    // The failed save keeps mode and path, so the fund still belongs to the file that cannot be
    // written.
    EXPECT_EQ(ui::saveMode, 0);
    EXPECT_EQ(ui::currentFilePathText(), gbk(file));

    // This target lies outside the locked folder.
    seam.answerFileDialog(gbk(dataPath("restored.dat")));
    choose(mw::menu::SaveAs);
    // The one box is still that of the failed Save; Save As added none.
    EXPECT_EQ(seam.messageBoxes().size(), 1u);
    EXPECT_EQ(fundfile::parseFile(dataPath("restored.dat"))->recordCount, 3);
    EXPECT_EQ(ui::currentFilePathText(), gbk(dataPath("restored.dat")));
    EXPECT_EQ(bytesOf(file), saved);
}
