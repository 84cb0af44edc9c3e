#include "ui/GridEditCommands.h"

namespace ui
{
    void OnDeleteRows() {}
    void OnEditCopy() {}
    void OnEditPaste() {}
    void OnEditSelectAll() {}
    void OnGridContextMenu(int, int, int) {}
}
