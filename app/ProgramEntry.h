#pragma once

namespace app
{
    // The system's entry: runs the program and returns 0 once the last window is gone.
    int ProgramEntry();
    void InitGlobals();
    void FreeGlobals();
}
