/*
 * Holds the state that the ledger's handlers share and controls how its texts are replaced. The
 * setters go through assignText, which keeps each text in a block of runtime memory owned by its
 * global; the two readers return copies and give the empty text for null.
 */
#include "ledger/GlobalState.h"

#include <new>

#include "runtime/Runtime.h"

namespace ledger
{
    std::int32_t documentModified = 0;
    std::int32_t saveMode = 0;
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
            // The string was built by placement new in runtime memory, so it needs an explicit
            // destructor call and FreeMemory, not delete. As the old text dies before value is
            // copied, value must not refer to that same global.
            if (global)
            {
                global->~basic_string();
                runtime::FreeMemory(global);
                global = nullptr;
            }
            global = new (runtime::AllocMemory(sizeof(std::string))) std::string(value);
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

    void setFundIdentity(const std::string &name, const std::string &code, const std::string &type)
    {
        assignText(fundName, name);
        assignText(fundCode, code);
        assignText(fundType, type);
    }
}
