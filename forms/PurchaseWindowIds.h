#pragma once

#include "runtime/Runtime.h"

// Identifiers of the purchase registration window's form; forms/PurchaseWindow.json carries the same values.
namespace forms::purchasewindow
{
    constexpr runtime::WindowId Window = 0x52010100;
    constexpr runtime::UnitRef Self{Window, 0x06010100};
    constexpr runtime::UnitRef DateBox{Window, 0x16010101};         // 编辑框日期
    constexpr runtime::UnitRef NameBox{Window, 0x16010102};         // 编辑框名称
    constexpr runtime::UnitRef CodeBox{Window, 0x16010103};         // 编辑框代码
    constexpr runtime::UnitRef TypeCombo{Window, 0x16010104};       // 组合框类型
    constexpr runtime::UnitRef AmountBox{Window, 0x16010105};       // 编辑框金额
    constexpr runtime::UnitRef SubscriptionBox{Window, 0x16010106}; // 编辑框手续费
    constexpr runtime::UnitRef NavBox{Window, 0x16010107};          // 编辑框净值
    constexpr runtime::UnitRef RedemptionBox{Window, 0x16010108};   // 编辑框费率
    constexpr runtime::UnitRef ConfirmButton{Window, 0x16010109};   // 超级按钮1

    // Labels and separators, which no handler addresses.
    constexpr runtime::UnitRef HeadingLabel{Window, 0x16010110};        // 标签7
    constexpr runtime::UnitRef TopSeparator{Window, 0x16010111};        // 外形框1
    constexpr runtime::UnitRef DateLabel{Window, 0x16010112};           // 标签9
    constexpr runtime::UnitRef NameLabel{Window, 0x16010113};           // 标签1
    constexpr runtime::UnitRef CodeLabel{Window, 0x16010114};           // 标签2
    constexpr runtime::UnitRef TypeLabel{Window, 0x16010115};           // 标签3
    constexpr runtime::UnitRef AmountLabel{Window, 0x16010116};         // 标签5
    constexpr runtime::UnitRef SubscriptionLabel{Window, 0x16010117};   // 标签4
    constexpr runtime::UnitRef SubscriptionPercent{Window, 0x16010118}; // 标签11
    constexpr runtime::UnitRef NavLabel{Window, 0x16010119};            // 标签10
    constexpr runtime::UnitRef RedemptionLabel{Window, 0x1601011a};     // 标签6
    constexpr runtime::UnitRef RedemptionPercent{Window, 0x1601011b};   // 标签12
    constexpr runtime::UnitRef BottomSeparator{Window, 0x1601011c};     // 外形框2
    constexpr runtime::UnitRef NoteLabel{Window, 0x1601011d};           // 标签8
}
