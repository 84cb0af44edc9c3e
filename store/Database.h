#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/FieldInf.h"

// The database facility: files of fixed-size records with typed fields, opened under aliases.
// One open list for the process, with one current database. Plain C++: no Qt.
// File names are GBK texts; the facility adds its default extension and converts them to the
// platform's names. Every system call goes through store/FileSystem.h.
//
// Writes: every operation's change reaches the file before the next operation of the facility, with one
// exception kept for speed: while AppendBlankRecord, WriteField and ReadField follow one another, the
// records they change are held in a block of many records and reach the file in one write when any
// other operation runs, when the block is full (the append that begins the next block writes it), or
// when a record outside the block is read or written. The header's new count and next id are written
// just after them (one more write). A failure of that write is the failure of the operation that
// makes it: it returns false (GetRecordCount 0, ReadField the empty value) with the write's error
// code, the held records are lost, and the count goes back to what the file's header holds.
// CloseDatabase and CloseAllDatabases make it too and report it through their result; the file is
// closed all the same.
// The record count is read from the header at the open and kept while the file is open: the program
// is then the file's only writer.
// Nothing is synced to the disk: a caller that needs it syncs the closed file (FileSystem::syncPath).
namespace store
{
    // What WriteField takes and ReadField gives: an integer for type 3, a double for 6, a text for 10.
    using FieldValue = std::variant<std::monostate, bool, int, long long, double, std::string>;

    bool CreateDatabase(const std::string &fileName, const std::vector<FieldInf> &fields);
    // A file that may be read but not written opens for reading only: a length repair it needs is
    // made in memory, and WriteField, AppendBlankRecord and ClearDatabase fail with -6.
    bool OpenDatabase(const std::string &fileName, const std::string &alias);
    // Whether OpenDatabase would open the file, found by reading it only: every check of the file that
    // OpenDatabase makes, with its error codes, and the field descriptors when it passes. Nothing is
    // written and nothing is left open; the open list and the current database stay as they are.
    bool InspectDatabase(const std::string &fileName, std::vector<FieldInf> &fields);
    bool SetCurrentDatabase(const std::string &alias);
    bool GoToFirstRecord();
    int GetRecordCount();
    bool SkipRecords(int count = 1);
    bool ClearDatabase();
    bool AppendBlankRecord();
    bool WriteField(double fieldNumber, const FieldValue &value);
    FieldValue ReadField(double fieldNumber);
    // The current database when no alias is given; the one opened last when several share the alias.
    // False when a held write failed (the file is closed all the same).
    bool CloseDatabase(const std::optional<std::string> &alias = std::nullopt);
    // False when a held write or a close failed; every file is closed all the same.
    bool CloseAllDatabases();

    // Error code of the last operation (0 on success) and the facility's text for a code (GBK).
    int LastDatabaseError();
    std::string DatabaseErrorText(int code);

    // Field descriptors of the current database (empty when none is current).
    std::vector<FieldInf> CurrentDatabaseFields();

    // The platform path (UTF-8, absolute) under which the facility creates or opens a file name:
    // the default extension added, relative names taken from the current directory. Empty when the
    // current directory cannot be read.
    std::string DatabaseFilePath(const std::string &fileName);
}
