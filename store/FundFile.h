#pragma once

// Saving the shown fund into its file and opening a fund file into the grid.
namespace store
{
    void OnFileSave();
    void OnFileSaveAs();
    void SaveFundFile();
    void OpenFundFile();
}
