#pragma once

#include "runtime/Runtime.h"

// Identifiers of the purchase registration window's form; forms/PurchaseWindow.json carries the same values.
namespace forms::purchasewindow
{
    constexpr runtime::WindowId Window = 0x52010100;
    constexpr runtime::UnitRef Self{Window, 0x06010100};
    constexpr runtime::UnitRef DateBox{Window, 0x16010101};        // 编辑框日期
    constexpr runtime::UnitRef NameBox{Window, 0x16010102};        // 编辑框名称
    constexpr runtime::UnitRef CodeBox{Window, 0x16010103};        // 编辑框代码
    constexpr runtime::UnitRef TypeCombo{Window, 0x16010104};      // 组合框类型
    constexpr runtime::UnitRef AmountBox{Window, 0x16010105};      // 编辑框金额
    constexpr runtime::UnitRef SubscriptionBox{Window, 0x16010106}; // 编辑框手续费
    constexpr runtime::UnitRef NavBox{Window, 0x16010107};         // 编辑框净值
    constexpr runtime::UnitRef RedemptionBox{Window, 0x16010108};  // 编辑框费率
    constexpr runtime::UnitRef ConfirmButton{Window, 0x16010109};  // 超级按钮1
}
