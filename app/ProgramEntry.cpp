#include "app/ProgramEntry.h"

#include <cfenv>
#include <new>

#include "forms/MainWindowIds.h"
#include "ledger/GlobalState.h"
#include "runtime/Runtime.h"
#include "ui/Handlers.h"

namespace app
{
    namespace
    {
        // Every floating-point exception masked, rounding to nearest: nothing traps,
        // infinities and NaN flow on.
        void resetFloatingPoint()
        {
            std::fenv_t held;
            std::feholdexcept(&held);
            std::fesetenv(FE_DFL_ENV);
        }
    }

    int ProgramEntry()
    {
        runtime::InitializeRuntime(ui::SystemHandlers());
        resetFloatingPoint();
        InitGlobals();
        runtime::RegisterExitCallback(&FreeGlobals);
        runtime::LoadStartWindow(forms::mainwindow::Window);
        runtime::RunMessageLoop();
        return 0;
    }

    void InitGlobals()
    {
        auto **defs = static_cast<store::FieldInf **>(runtime::AllocMemory(sizeof(store::FieldInf *) * ledger::FundFieldCount));
        for (int k = 0; k < ledger::FundFieldCount; ++k)
            defs[k] = new (runtime::AllocMemory(sizeof(store::FieldInf))) store::FieldInf{std::string(), 0, 20};
        ledger::fundFieldDefs = defs;
    }

    void FreeGlobals()
    {
        auto release = [](std::string *&text) {
            if (!text)
                return;
            text->~basic_string();
            runtime::FreeMemory(text);
            text = nullptr;
        };
        release(ledger::appDirectory);
        release(ledger::currentFilePath);
        release(ledger::fundName);
        release(ledger::fundCode);
        release(ledger::fundType);
        if (!ledger::fundFieldDefs)
            return;
        for (int k = 0; k < ledger::FundFieldCount; ++k)
        {
            store::FieldInf *record = ledger::fundFieldDefs[k];
            if (!record)
                continue;
            record->~FieldInf();
            runtime::FreeMemory(record);
        }
        runtime::FreeMemory(ledger::fundFieldDefs);
    }
}
