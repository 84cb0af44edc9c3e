#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ledger/FundFields.h"
#include "ledger/FundTitle.h"
#include "ledger/LedgerLayout.h"
#include "store/FieldInf.h"

// Writing a fund's rows into its file and reading them back, through the facility.
// Names are path texts, as the facility takes them. Nothing here shows anything: results are values.
namespace store
{
    // The texts of one fund record: one ledger row, by grid column.
    using FundRecordTexts = std::array<std::string, ledger::ColumnCount>;

    // The facility's type code of a fund field.
    int fieldTypeOf(ledger::FundFieldKind kind);
    // 0 when the fields begin with the thirteen of a fund record, each of its type; otherwise the
    // facility's error code for why the file does not hold fund records.
    int foreignFundFields(const std::vector<FieldInf> &fields);

    struct FundSaveProgress
    {
        std::function<void()> rowWritten;  // after each row, also after a failed one
        std::function<void()> rowsWritten; // after the last row, before the file is closed
    };

    // Why a save did not happen: the errno of a failed system call, or else the facility's code.
    struct SaveFailure
    {
        int systemError = 0;
        int databaseError = 0;
    };

    struct FundSaveResult
    {
        bool saved = false;
        std::string file;    // the fund file as the facility names it: the default extension applied
        SaveFailure failure; // when not saved
    };

    // One record per row, with the fund's name, code and type in each, into a replacement of the
    // fund file that takes its place only once complete; a failed save leaves the fund file as it was.
    // createAnew: the replacement is made with these fields; otherwise it carries the fund file's
    // header and field descriptors, so that its creation time and record ids carry on.
    FundSaveResult saveFundRecords(const std::string &fileName, bool createAnew, const std::vector<FieldInf> &fields,
                                   const ledger::FundIdentity &identity, const std::vector<FundRecordTexts> &rows,
                                   const FundSaveProgress &progress);

    struct OpenedFund
    {
        int error = 0;                 // 0, or the facility's code for why the file is not a fund file that opens
        ledger::FundIdentity identity; // as the first record holds it
        std::vector<FundRecordTexts> rows;
    };

    // Every open database is closed first. The fund file stays open afterwards under its alias,
    // until the next save, open or close.
    OpenedFund openFundRecords(const std::string &fileName);
}
