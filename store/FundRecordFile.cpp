#include "store/FundRecordFile.h"

#include <cerrno>
#include <variant>

#include "ledger/NumberRules.h"
#include "runtime/Gbk.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/ReplacementFile.h"

namespace store
{
    namespace
    {
        using ledger::FundFieldKind;
        using ledger::FundFields;

        const std::string &saveAlias()
        {
            return GBK("新建文件");
        }

        const std::string &openAlias()
        {
            return GBK("打开文件");
        }

        // The facility counts fields from 1 and FundFields from 0, so index 0 is field 1 and index
        // 12 is field 13.
        int fieldNumber(std::size_t index)
        {
            return static_cast<int>(index) + 1;
        }

        // The name, code and type first, then the text fields, then the numbers, each in field order.
        bool writeRecord(const ledger::FundIdentity &identity, const FundRecordTexts &row)
        {
            if (!AppendBlankRecord())
                return false;
            bool written = WriteField(ledger::NameField, identity.name) && WriteField(ledger::CodeField, identity.code)
                && WriteField(ledger::TypeField, identity.type);
            for (std::size_t i = 0; written && i < FundFields.size(); ++i)
            {
                if (FundFields[i].column != ledger::NoColumn && FundFields[i].kind == FundFieldKind::Text)
                    written = WriteField(fieldNumber(i), row[static_cast<std::size_t>(FundFields[i].column)]);
            }
            for (std::size_t i = 0; written && i < FundFields.size(); ++i)
            {
                if (FundFields[i].kind != FundFieldKind::Text)
                    written = WriteField(fieldNumber(i),
                                         ledger::ToNumber(row[static_cast<std::size_t>(FundFields[i].column)]));
            }
            return written;
        }

        std::string textOfField(const FieldValue &value)
        {
            if (const auto *i = std::get_if<int>(&value))
                return ledger::ToText(*i);
            if (const auto *d = std::get_if<double>(&value))
                return ledger::ToText(*d);
            if (const auto *s = std::get_if<std::string>(&value))
                return ledger::ToText(*s);
            // A value that holds none of the three types gives an empty text.
            return {};
        }

        std::string textField(int field)
        {
            return textOfField(ReadField(field));
        }

        // A facility code that stands for a system failure is told by the system's own error.
        SaveFailure failureOfCode(int code)
        {
            if (code <= DatabaseError::Unknown && code >= DatabaseError::EndOfFile && errno != 0)
                return {errno, 0};
            return {0, code};
        }

        // A system call of the replacement file, or else a facility operation, failed.
        SaveFailure failureOf(const ReplacementFile &replacement)
        {
            if (replacement.systemError() != 0)
                return {replacement.systemError(), 0};
            return failureOfCode(LastDatabaseError());
        }

        // 0 when the file would open as a fund file, found by reading it only, so that a file turned
        // away is left as it is; otherwise the facility's code for why not.
        int refusalOfFundFile(const std::string &fileName)
        {
            std::vector<FieldInf> fields;
            if (!InspectDatabase(fileName, fields))
                return LastDatabaseError();
            return foreignFundFields(fields);
        }
    }

    int fieldTypeOf(FundFieldKind kind)
    {
        switch (kind)
        {
        case FundFieldKind::Text:
            return fieldtype::Text;
        case FundFieldKind::Integer:
            return fieldtype::Integer;
        case FundFieldKind::Double:
            return fieldtype::Double;
        }
        return 0;
    }

    // The open composes the title from texts and fills ten columns by field number, so a file
    // whose first thirteen fields are of other types is not a fund file.
    int foreignFundFields(const std::vector<FieldInf> &fields)
    {
        // Checking the size first keeps the indexing below in range. Fields beyond those of
        // FundFields are accepted.
        if (fields.size() < FundFields.size())
            return DatabaseError::NoSuchField;
        for (std::size_t i = 0; i < FundFields.size(); ++i)
        {
            if (fields[i].type != fieldTypeOf(FundFields[i].kind))
                return DatabaseError::BadFieldType;
        }
        return DatabaseError::None;
    }

    FundSaveResult saveFundRecords(const std::string &fileName, bool createAnew, const std::vector<FieldInf> &fields,
                                   const ledger::FundIdentity &identity, const std::vector<FundRecordTexts> &rows,
                                   const FundSaveProgress &progress)
    {
        ReplacementFile replacement(fileName);
        FundSaveResult result{false, replacement.targetPath(), {}};
        // The first failure is the one the user is told of.
        const auto succeeded = [&](bool ok) {
            if (!ok && result.failure.systemError == 0 && result.failure.databaseError == 0)
                result.failure = failureOf(replacement);
            return ok;
        };
        const auto facility = [&](auto operation) {
            errno = 0;
            return succeeded(operation());
        };

        // A file that the facility would refuse to open, or whose records are no fund's, is not the
        // fund's to write over.
        bool saved = true;
        if (!createAnew)
        {
            errno = 0;
            if (const int refusal = refusalOfFundFile(replacement.targetPath()))
            {
                result.failure = failureOfCode(refusal);
                saved = false;
            }
        }
        saved = saved && succeeded(createAnew ? replacement.create(fields) : replacement.copyTargetHeader());
        saved = saved && facility([&] { return OpenDatabase(replacement.path(), saveAlias()); })
            && facility([&] { return SetCurrentDatabase(saveAlias()); }) && facility([&] { return ClearDatabase(); });

        for (const FundRecordTexts &row : rows)
        {
            saved = saved && facility([&] { return writeRecord(identity, row); });
            progress.rowWritten();
        }
        progress.rowsWritten();

        errno = 0;
        const bool closed = CloseDatabase(saveAlias());
        saved = saved && succeeded(closed) && succeeded(replacement.commit());
        if (!saved)
            replacement.discard();
        result.saved = saved;
        if (saved)
            result.failure = {};
        return result;
    }

    OpenedFund openFundRecords(const std::string &fileName)
    {
        OpenedFund fund;
        CloseAllDatabases();
        // Our own check runs before the open, whose length repair would change a file we turn away.
        if ((fund.error = refusalOfFundFile(fileName)) != DatabaseError::None)
            return fund;
        if (!OpenDatabase(fileName, openAlias()))
        {
            fund.error = LastDatabaseError();
            return fund;
        }

        SetCurrentDatabase(openAlias());
        GoToFirstRecord();
        const int recordCount = GetRecordCount();
        fund.identity = {textField(ledger::NameField), textField(ledger::CodeField), textField(ledger::TypeField)};
        fund.rows.resize(recordCount > 0 ? static_cast<std::size_t>(recordCount) : 0);
        for (FundRecordTexts &row : fund.rows)
        {
            for (std::size_t i = 0; i < FundFields.size(); ++i)
            {
                if (FundFields[i].column != ledger::NoColumn)
                    row[static_cast<std::size_t>(FundFields[i].column)] = textField(fieldNumber(i));
            }
            SkipRecords(1);
        }
        return fund;
    }
}
