#pragma once

// The seven record commands (Save, Save As, Add, Delete, Copy, Paste, Select all) in the menu and on the toolbar.
namespace ui
{
    void DisableRecordCommands();
    void EnableRecordCommands();
}
