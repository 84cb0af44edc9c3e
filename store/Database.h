#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/FieldInf.h"

// The database facility: files of fixed-size records with typed fields, opened under aliases.
// One open list for the process, with one current database. Plain C++: no Qt.
namespace store
{
    // What WriteField takes and ReadField gives: an integer for type 3, a double for 6, a text for 10.
    using FieldValue = std::variant<std::monostate, bool, int, long long, double, std::string>;

    bool CreateDatabase(const std::string &fileName, const std::vector<FieldInf> &fields);
    bool OpenDatabase(const std::string &fileName, const std::string &alias);
    bool SetCurrentDatabase(const std::string &alias);
    bool GoToFirstRecord();
    int GetRecordCount();
    bool SkipRecords(int count = 1);
    bool ClearDatabase();
    bool AppendBlankRecord();
    bool WriteField(double fieldNumber, const FieldValue &value);
    FieldValue ReadField(double fieldNumber);
    // The current database when no alias is given.
    bool CloseDatabase(const std::optional<std::string> &alias = std::nullopt);
    void CloseAllDatabases();

    // Error code of the last operation (0 on success) and the facility's text for a code (GBK).
    int LastDatabaseError();
    std::string DatabaseErrorText(int code);

    // Field descriptors of the current database (empty when none is current).
    std::vector<FieldInf> CurrentDatabaseFields();
}
