/*
 * Starts the program, runs its message loop and looks after the field definitions in
 * ui::fundFieldDefs. ProgramEntry brings the runtime up with its handlers first, and fills the
 * globals before the start window loads, so the definitions are in place by then. FreeGlobals is
 * only registered here, as an exit callback, and releases the definitions together with the other
 * global objects.
 */
#include "app/ProgramEntry.h"

#include <cfenv>

#include "forms/MainWindowIds.h"
#include "runtime/MemoryObjects.h"
#include "runtime/Runtime.h"
#include "ui/ClosePrompt.h"
#include "ui/GlobalState.h"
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
        runtime::InitializeRuntime(ui::systemHandlers());
        ui::connectSessionEnd();
        resetFloatingPoint();
        InitGlobals();
        runtime::RegisterExitCallback(&FreeGlobals);
        runtime::LoadStartWindow(forms::mainwindow::Window);
        runtime::RunMessageLoop();
        return 0;
    }

    void InitGlobals()
    {
        auto **defs = static_cast<store::FieldInf **>(
            runtime::AllocMemory(sizeof(store::FieldInf *) * ledger::FundFieldCount));
        for (int k = 0; k < ledger::FundFieldCount; ++k)
            defs[k] = runtime::createObject<store::FieldInf>(store::FieldInf{std::string(), 0, 20});
        ui::fundFieldDefs = defs;
    }

    void FreeGlobals()
    {
        runtime::destroyObject(ui::appDirectory);
        runtime::destroyObject(ui::currentFilePath);
        runtime::destroyObject(ui::fundName);
        runtime::destroyObject(ui::fundCode);
        runtime::destroyObject(ui::fundType);
        // With no definitions there is neither an element nor an array left to release.
        if (!ui::fundFieldDefs)
            return;
        // InitGlobals created each element on its own, so the elements go before the array that
        // holds their pointers.
        for (int k = 0; k < ledger::FundFieldCount; ++k)
            runtime::destroyObject(ui::fundFieldDefs[k]);
        runtime::FreeMemory(ui::fundFieldDefs);
    }
}
