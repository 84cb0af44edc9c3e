#pragma once

#include <cstdint>
#include <string>

#include "store/FieldInf.h"

// The system's global state: the only state its handlers share.
namespace ledger
{
    extern std::int32_t documentModified; // 0 or 1; never cleared while the program runs
    extern std::int32_t saveMode;         // 0 save to currentFilePath, 1 after New, 2 save under another name
    extern std::string *appDirectory;     // owned; null until the main window is created
    extern std::string *currentFilePath;  // owned; null until a file is chosen or opened
    // The name, code and type that composed the title (a confirmed purchase or an open), so that a
    // save writes them as they were, whatever brackets they hold. Owned; null until then.
    extern std::string *fundName;
    extern std::string *fundCode;
    extern std::string *fundType;
    constexpr int FundFieldCount = 13;
    extern store::FieldInf **fundFieldDefs; // 13 owned records, made by InitGlobals

    // Texts of the globals, none read as the empty text.
    std::string appDirectoryText();
    std::string currentFilePathText();
    void setAppDirectory(const std::string &path);
    void setCurrentFilePath(const std::string &path);
    void setFundIdentity(const std::string &name, const std::string &code, const std::string &type);
}
