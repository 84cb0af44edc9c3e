#pragma once

// Saving the shown fund into its file.
namespace ui
{
    void OnFileSave();
    void OnFileSaveAs();
    // True when the fund was written into its file; false when it was not (cancelled or failed).
    bool SaveFundFile();
}
