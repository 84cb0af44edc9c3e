#pragma once

namespace ui
{
    // The confirm button of the purchase registration window.
    void OnPurchaseConfirmed();
}
