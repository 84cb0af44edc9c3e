/*
 * Switches the commands that work on a fund's records on or off, in the menu and on the toolbar
 * alike. The recordCommand flag in the table from toolbarCommands decides which commands these
 * are, so a command marked there is covered here without further change.
 */
#include "ui/RecordCommands.h"

#include "forms/MainWindowIds.h"
#include "runtime/Runtime.h"
#include "ui/ToolbarCommands.h"

namespace ui
{
    namespace
    {
        namespace mw = forms::mainwindow;

        // The menu items first, then the toolbar buttons, each in the toolbar's order.
        void setRecordCommands(bool disabled)
        {
            for (const ToolbarCommand &command : toolbarCommands())
            {
                if (command.recordCommand)
                    runtime::WriteUnitProperty({mw::Window, command.menuItem}, runtime::prop::MenuDisabled,
                                               disabled ? 1 : 0);
            }
            for (const ToolbarCommand &command : toolbarCommands())
            {
                if (!command.recordCommand)
                    continue;
                // A menu item takes a property of 1 or 0, but a button has the Disabled state
                // added or removed, so enabling and disabling need separate calls.
                if (disabled)
                    runtime::AddButtonState(mw::Toolbar, command.entry, runtime::buttonstate::Disabled);
                else
                    runtime::RemoveButtonState(mw::Toolbar, command.entry, runtime::buttonstate::Disabled);
            }
        }
    }

    void DisableRecordCommands()
    {
        setRecordCommands(true);
    }

    void EnableRecordCommands()
    {
        setRecordCommands(false);
    }
}
