/*
 * Drives saveFundRecords and openFundRecords on real files in a temporary folder. Expected
 * contents come from fixture files or from bytes put together by build, so the code under test
 * does not supply its own expected layout. The tests share the save helper, which writes under one
 * fixed identity, and compare whole files apart from the creation time, which differs between
 * runs. Fault counters are process-wide state, so they are reset around each save whose system
 * calls are counted or made to fail.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/DatabaseError.h"
#include "store/FundRecordFile.h"
#include "store/StoreFixture.h"

using namespace fundtest;
namespace fs = store::FileSystem;
namespace DatabaseError = store::DatabaseError;

// A fund's rows written into its file and read back without a window: the bytes of the layout,
// the files turned away, and every system call of a save failing in turn.
namespace
{
    const ledger::FundIdentity threeRowsFund{"QDII", "123456", GBK("偏股型")};

    // The rows of three-rows.dat as the grid shows them.
    std::vector<store::FundRecordTexts> threeRows()
    {
        // Ten texts a row, matching fields 4 to 13 of the layout. The figures hang together: 10000
        // less 1.5 % is 9850, less 0.5 % is 9800.75, a loss of 199.25. At 1.1 that holding is
        // worth 10780.83, a gain of 980.08 on the day and 780.83 in total.
        return {
            {GBK("2015年7月16日"), "10000", "1.5", "0.5", "9850", "1", "9800.75", "-199.25", "-199.25", ""},
            {GBK("2015年7月17日"), "0", "0", "0", "0", "1.1", "10780.83", "980.08", "780.83", GBK("备注")},
            {GBK("2015年12月16日"), "0", "0", "0", "0", "1.05", "10290.79", "-490.04", "290.79", ""},
        };
    }

    store::FundSaveResult save(const std::string &file, bool createAnew,
                               const std::vector<store::FundRecordTexts> &rows)
    {
        // Both progress callbacks do nothing, since these tests look only at the result and the
        // file.
        return store::saveFundRecords(file, createAnew, fundFields(), threeRowsFund, rows, {[] {}, [] {}});
    }

    // Equal but for the creation time, bytes 8 to 15.
    Bytes withoutCreationTime(Bytes bytes)
    {
        // A shorter file comes back unchanged, so a truncated save shows up as a failed comparison
        // and not as an access past the end.
        if (bytes.size() >= 16)
            std::fill(bytes.begin() + 8, bytes.begin() + 16, 0);
        return bytes;
    }

    class FundRecordFile : public StoreTest
    {
    protected:
        // The order of a directory listing is unspecified; the comparisons here hold because they
        // expect a single entry.
        std::vector<std::string> folderEntries() const
        {
            std::vector<std::string> names;
            for (const auto &entry : std::filesystem::directory_iterator(m_folder))
                names.push_back(entry.path().filename().string());
            return names;
        }
    };
}

TEST_F(FundRecordFile, SavedRowsAreTheBytesOfTheLayoutAndASecondSaveNumbersThemOn)
{
    const std::string file = path("fund.dat");
    ASSERT_TRUE(save(file, true, threeRows()).saved);
    EXPECT_EQ(withoutCreationTime(readBytes(file)), withoutCreationTime(readBytes(fixture("three-rows.dat"))));
    const Bytes first = readBytes(file);

    // Saving into the existing file takes its next id as the start: the first save used 1 to 3, so
    // these rows get 4 to 6.
    ASSERT_TRUE(save(file, false, threeRows()).saved);
    const Bytes second = readBytes(file);
    EXPECT_EQ(withoutCreationTime(second), withoutCreationTime(readBytes(fixture("three-rows-ids-4-6.dat"))));
    EXPECT_TRUE(std::equal(first.begin() + 8, first.begin() + 16, second.begin() + 8))
        << "the creation time carries on";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"fund.dat"});
}

TEST_F(FundRecordFile, OpenedRecordsComeBackAsTheGridShowsThem)
{
    for (const char *name : {"three-rows.dat", "three-rows-ids-4-6.dat"})
    {
        SCOPED_TRACE(name);
        const store::OpenedFund fund = store::openFundRecords(copyOf(name));
        EXPECT_EQ(fund.error, 0);
        EXPECT_EQ(fund.identity, threeRowsFund);
        EXPECT_EQ(fund.rows, threeRows());
        // The next file must be opened with nothing left open from this round.
        ASSERT_TRUE(store::CloseAllDatabases());
    }
    const store::OpenedFund empty = store::openFundRecords(copyOf("empty.dat"));
    EXPECT_EQ(empty.error, 0);
    EXPECT_EQ(empty.identity, ledger::FundIdentity{});
    EXPECT_TRUE(empty.rows.empty());
}

// What the open turns away it leaves as it was; a save into it leaves it as it was too.
TEST_F(FundRecordFile, FilesThatAreNoFundFilesAreTurnedAwayByOpenAndSaveAlike)
{
    std::vector<FieldSpec> oneField = fundFieldSpecs();
    oneField.resize(1);
    std::vector<FieldSpec> numberFirst = fundFieldSpecs();
    // Keeps the field's name and changes only its type, so the open gets past the lookup by name
    // and fails on the type.
    numberFirst[0] = {numberFirst[0].name, store::fieldtype::Double, 0};
    const auto none = [](int, std::size_t) { return std::string(); };
    const struct
    {
        const char *what;
        // A fixture that cannot be read makes value() throw, so the case cannot pass by comparing
        // empty contents.
        std::string bytes;
        int error;
    } cases[] = {
        {"bad magic", readFile(fixture("bad-magic.dat")).value(), DatabaseError::NotDatabaseFile},
        {"short header", readFile(fixture("short-header.dat")).value(), DatabaseError::NotDatabaseFile},
        {"a newer version", readFile(fixture("version-too-high.dat")).value(), DatabaseError::VersionTooHigh},
        {"one field", build(oneField, 0, none), DatabaseError::NoSuchField},
        {"a number for the name", build(numberFirst, 2, none), DatabaseError::BadFieldType},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = path("other.dat");
        writeFile(file, c.bytes);
        EXPECT_EQ(store::openFundRecords(file).error, c.error);
        EXPECT_EQ(readFile(file), c.bytes);

        const store::FundSaveResult result = save(file, false, threeRows());
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.failure.databaseError, c.error);
        // The refusal is a verdict on the contents, so no system error may be reported with it.
        EXPECT_EQ(result.failure.systemError, 0);
        EXPECT_EQ(readFile(file), c.bytes);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"other.dat"});
    }
}

// The fund file holds its old bytes or the whole new file; a failure is told with the system's
// error, and nothing is left beside it.
TEST_F(FundRecordFile, EverySystemCallOfASaveFailingInTurn)
{
    const std::string file = path("fund.dat");
    ASSERT_TRUE(save(file, true, {threeRows()[0]}).saved);
    const Bytes old = readBytes(file);
    fs::resetFaults();
    ASSERT_TRUE(save(file, false, threeRows()).saved);
    // Taken right after a save that succeeds, this is the number of calls the loop has to fail one
    // by one.
    const long total = fs::callCount();
    const Bytes complete = readBytes(file);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE(testing::Message() << "call " << n << " of " << total);
        // Each round starts from the same one-record file, whose next id is 2. A save that
        // succeeds therefore gives its rows the ids 2 to 4, as in the complete file it is compared
        // with.
        writeBytes(file, old);
        fs::resetFaults();
        fs::failCall(fs::Call::Any, n, EIO);
        const store::FundSaveResult result = save(file, false, threeRows());
        fs::resetFaults();
        const Bytes now = readBytes(file);
        // A save may succeed although one of its calls failed, but then the whole new file must be
        // there.
        if (result.saved)
        {
            EXPECT_EQ(withoutCreationTime(now), withoutCreationTime(complete));
        }
        else
        {
            EXPECT_EQ(now, old);
            EXPECT_TRUE(result.failure.systemError == EIO || result.failure.databaseError != 0);
        }
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"fund.dat"});
        // EXPECT does not end the test, so stop at the first call that goes wrong rather than
        // repeat the report for the rest.
        if (HasFailure())
            return;
    }
}
