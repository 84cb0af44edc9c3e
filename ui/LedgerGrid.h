#pragma once

// The ledger grid of the main window: its header and its set-up.
namespace ui
{
    // Row 0 42, row 1 60, column 0 145: set again after every change of the row count.
    void applyHeaderGeometry();

    void OnMainWindowCreated();
}
