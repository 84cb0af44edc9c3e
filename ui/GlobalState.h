#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ledger/FundFields.h"
#include "ledger/FundTitle.h"
#include "store/FieldInf.h"

// The program's global state: the only state its handlers share. Only ui/ and app/ reach it.
namespace ui
{
    namespace savemode
    {
        // What the next save does.
        constexpr std::int32_t ToCurrentFile = 0;
        constexpr std::int32_t NewFund = 1;          // asks for a file name; set by New
        constexpr std::int32_t UnderAnotherName = 2; // asks for a file name; set by Save As
    }

    extern std::int32_t documentModified; // 0 or 1; never cleared while the program runs
    extern std::int32_t saveMode;         // one of savemode
    extern std::string *appDirectory;     // owned; null until the main window is created
    extern std::string *currentFilePath;  // owned; null until a file is chosen or opened
    // The name, code and type that composed the title (a confirmed purchase or an open), so that a
    // save writes them as they were, whatever brackets they hold. Owned; null until then.
    extern std::string *fundName;
    extern std::string *fundCode;
    extern std::string *fundType;
    extern store::FieldInf **fundFieldDefs; // ledger::FundFieldCount owned records, made by InitGlobals

    // Texts of the globals, none read as the empty text.
    std::string appDirectoryText();
    std::string currentFilePathText();
    void setAppDirectory(const std::string &path);
    void setCurrentFilePath(const std::string &path);
    void setFundIdentity(const ledger::FundIdentity &identity);
    // The kept name, code and type; none before a purchase was confirmed or a fund opened.
    std::optional<ledger::FundIdentity> fundIdentity();
}
