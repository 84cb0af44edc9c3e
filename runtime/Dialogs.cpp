/*
 * Puts message boxes, file dialogs and web addresses through the installed modal seam, so callers
 * never deal with the seam themselves. Both kinds of dialog first end open cell edits; a file
 * dialog takes its request from the unit's design and remembered paths, then stores the chosen
 * path back in the unit.
 */
#include "runtime/FormWindow.h"
#include "runtime/Gbk.h"
#include "runtime/GridUnits.h"
#include "runtime/QtConvert.h"
#include "runtime/RuntimeState.h"

namespace runtime
{
    void SetModalSeam(ModalSeam *seam)
    {
        runtimeState().seam = seam;
    }

    int ShowMessageBox(const std::string &text, int style, const std::optional<std::string> &caption)
    {
        // A question takes the keyboard, which ends an open edit; here that happens before it asks,
        // whichever way the question was reached.
        endOpenCellEdits();
        // Only a missing caption gets the default; an empty one is passed on empty.
        return modalSeam().messageBox(text, style, caption ? *caption : GBK("信息："));
    }

    int ShowCommonDialog(UnitRef dialog)
    {
        FormWindow *w = loadedWindow(dialog.window);
        Unit *unit = w ? w->unit(dialog.unit) : nullptr;
        // The same 0 as for a cancelled dialog, so callers cannot tell the two apart.
        if (!unit || unit->design->kind != ControlKind::CommonDlg)
            return 0;
        const FileDialogDesign &design = unit->design->dialog;
        FileDialogRequest request;
        request.save = design.save;
        request.title = gbkFromQt(design.title);
        request.fileName = pathTextFromQt(unit->dialogFileName);
        request.initialFolder = pathTextFromQt(unit->dialogInitialFolder);
        request.filter = gbkFromQt(design.filter);
        // The size test comes first because size() - 2 would wrap around on a shorter filter.
        if (request.filter.size() < 2 || request.filter.compare(request.filter.size() - 2, 2, "||") != 0)
            request.filter += "||";
        request.defaultExtension = gbkFromQt(design.defaultExtension);
        request.flags = design.flags;
        endOpenCellEdits();
        // w, unit and design may dangle once this returns and are not used again.
        const std::optional<std::string> chosen = modalSeam().fileDialog(request);
        if (!chosen)
            return 0;
        // The dialog's window may have gone while it was shown.
        if (FormWindow *again = loadedWindow(dialog.window))
            if (Unit *u = again->unit(dialog.unit))
                u->dialogFileName = qtFromPathText(*chosen);
        return 1;
    }

    bool OpenWebAddress(const std::string &address)
    {
        return modalSeam().openWebAddress(address);
    }
}
