#pragma once

// Opening a fund file into the grid.
namespace ui
{
    void OpenFundFile();
}
