#pragma once

namespace ledger
{
    // The confirm button of the purchase registration window.
    void OnPurchaseConfirmed();
}
