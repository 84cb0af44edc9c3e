#include "ledger/PurchaseRow.h"

namespace ledger
{
    void OnPurchaseConfirmed() {}
}
