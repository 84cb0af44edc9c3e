/*
 * Defines the state that the handlers share and owns the strings behind its pointers. The setters
 * replace a string through assignText, and the getters return copies, so a caller's text outlives
 * the next change of the global.
 */
#include "ui/GlobalState.h"

#include "runtime/MemoryObjects.h"

namespace ui
{
    std::int32_t documentModified = 0;
    std::int32_t saveMode = savemode::ToCurrentFile;
    std::string *appDirectory = nullptr;
    std::string *currentFilePath = nullptr;
    std::string *fundName = nullptr;
    std::string *fundCode = nullptr;
    std::string *fundType = nullptr;
    store::FieldInf **fundFieldDefs = nullptr;

    namespace
    {
        // The old text is released before the new one takes its place.
        void assignText(std::string *&global, const std::string &value)
        {
            // value must not refer to the string that global points to, because it is copied only
            // after that string has been destroyed.
            runtime::destroyObject(global);
            global = runtime::createObject<std::string>(value);
        }
    }

    std::string appDirectoryText()
    {
        return appDirectory ? *appDirectory : std::string();
    }

    std::string currentFilePathText()
    {
        return currentFilePath ? *currentFilePath : std::string();
    }

    void setAppDirectory(const std::string &path)
    {
        assignText(appDirectory, path);
    }

    void setCurrentFilePath(const std::string &path)
    {
        assignText(currentFilePath, path);
    }

    void setFundIdentity(const ledger::FundIdentity &identity)
    {
        assignText(fundName, identity.name);
        assignText(fundCode, identity.code);
        assignText(fundType, identity.type);
    }

    std::optional<ledger::FundIdentity> fundIdentity()
    {
        // setFundIdentity sets all three together, so a null among them means that no identity has
        // been kept yet.
        if (!fundName || !fundCode || !fundType)
            return std::nullopt;
        return ledger::FundIdentity{*fundName, *fundCode, *fundType};
    }
}
