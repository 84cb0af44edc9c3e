/*
 * Switches the record commands on or off as one set, in the main window's menu and on its toolbar.
 * Both public functions go through one helper, so the two places change together; a command added
 * to one list needs its counterpart in the other.
 */
#include "ledger/RecordCommands.h"

#include "forms/MainWindowIds.h"
#include "runtime/Runtime.h"

namespace ledger
{
    namespace
    {
        namespace mw = forms::mainwindow;

        constexpr runtime::UnitId RecordItems[] = {mw::menu::Save,         mw::menu::SaveAs, mw::menu::AddRecord,
                                                   mw::menu::DeleteRecord, mw::menu::Copy,   mw::menu::Paste,
                                                   mw::menu::SelectAll};
        constexpr int RecordButtons[] = {mw::button::Save, mw::button::SaveAs, mw::button::Add,      mw::button::Delete,
                                         mw::button::Copy, mw::button::Paste,  mw::button::SelectAll};

        // The menu items first, then the toolbar buttons, each in the order above.
        void setRecordCommands(bool disabled)
        {
            for (const runtime::UnitId item : RecordItems)
                runtime::WriteUnitProperty({mw::Window, item}, runtime::prop::MenuDisabled, disabled ? 1 : 0);
            for (const int entry : RecordButtons)
            {
                // A menu item takes the flag as a property of 1 or 0, whereas a button has its
                // Disabled state added or removed.
                if (disabled)
                    runtime::AddButtonState(mw::Toolbar, entry, runtime::buttonstate::Disabled);
                else
                    runtime::RemoveButtonState(mw::Toolbar, entry, runtime::buttonstate::Disabled);
            }
        }
    }

    void DisableRecordCommands()
    {
        setRecordCommands(true);
    }

    void EnableRecordCommands()
    {
        // The argument means disabled, so false is what enables.
        setRecordCommands(false);
    }
}
