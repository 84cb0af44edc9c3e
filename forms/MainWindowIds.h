/*
 * Names the main window and its parts at compile time, so that handlers need no raw numbers. A
 * unit outside the menus is addressed by a UnitRef that joins the window's id to its own, a menu
 * entry by a bare UnitId, and a toolbar button by its position.
 */
#pragma once

#include "runtime/Runtime.h"

// Identifiers of the main window's form; forms/MainWindow.json carries the same values.
namespace forms::mainwindow
{
    constexpr runtime::WindowId Window = 0x52010001;
    constexpr runtime::UnitRef Self{Window, 0x06010000};
    constexpr runtime::UnitRef Grid{Window, 0x16010002};
    constexpr runtime::UnitRef Toolbar{Window, 0x1601001f};
    constexpr runtime::UnitRef ProgressBar{Window, 0x1601017d};
    constexpr runtime::UnitRef SeparatorLine{Window, 0x16010020};
    constexpr runtime::UnitRef SaveDialog{Window, 0x16010004};
    constexpr runtime::UnitRef OpenDialog{Window, 0x16010003};

    namespace menu
    {
        // These carry no window id, so they do not fit where a UnitRef is expected.
        constexpr runtime::UnitId FileTitle = 0x26010006;
        constexpr runtime::UnitId New = 0x26010007;
        constexpr runtime::UnitId Open = 0x26010009;
        constexpr runtime::UnitId Save = 0x26010139;
        constexpr runtime::UnitId SaveAs = 0x2601000b;
        constexpr runtime::UnitId Exit = 0x26010013;
        constexpr runtime::UnitId EditTitle = 0x2601000e;
        constexpr runtime::UnitId AddRecord = 0x2601000f;
        constexpr runtime::UnitId DeleteRecord = 0x26010011;
        constexpr runtime::UnitId Copy = 0x26010015;
        constexpr runtime::UnitId Paste = 0x26010017;
        constexpr runtime::UnitId SelectAll = 0x26010019;
        constexpr runtime::UnitId HelpTitle = 0x2601001a;
        constexpr runtime::UnitId Instructions = 0x2601001b;
        constexpr runtime::UnitId FundNavPage = 0x260101ea;
    }

    // Toolbar entry indices (separators count).
    namespace button
    {
        // Neighbouring buttons are two apart because the separator between them takes an index:
        // Open is 3, not 2. An entry inserted in the toolbar shifts every later number.
        constexpr int New = 1, Open = 3, Save = 5, SaveAs = 7, Add = 9, Delete = 11, Copy = 13, Paste = 15,
                      SelectAll = 17, Help = 19, FundNav = 21, Exit = 23;
    }
}
