#pragma once

#include <QKeySequence>
#include <QString>

namespace runtime
{
    // A shortcut code of a menu record: 0 none; 1-26 Ctrl+A..Z; 27-38 F1..F12; 39-50 Ctrl+F1..F12;
    // 51-62 Shift+F1..F12; 63-74 Ctrl+Shift+F1..F12; 75 Ins; 76 Del.
    struct MenuShortcut
    {
        QKeySequence keys;
        QString name; // as shown after the tab in the menu
    };
    MenuShortcut menuShortcut(int code);
}
