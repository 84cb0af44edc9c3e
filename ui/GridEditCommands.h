/*
 * Declares the handlers that delete, copy, paste and select in the ledger grid.
 */
#pragma once

namespace ui
{
    void OnDeleteRows();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnGridContextMenu(int x, int y, int modifiers);
}
