#pragma once

#include "runtime/Runtime.h"

// Identifiers of the help window's form; forms/HelpWindow.json carries the same values.
namespace forms::helpwindow
{
    constexpr runtime::WindowId Window = 0x52010199;
    constexpr runtime::UnitRef Self{Window, 0x06010198};
    constexpr runtime::UnitRef UsageLabel{Window, 0x1601019a};   // 标签1
    constexpr runtime::UnitRef ContactLabel{Window, 0x1601019b}; // 标签2
    constexpr runtime::UnitRef AuthorLabel{Window, 0x1601019c};  // 标签3
}
