#include "ui/PurchaseWindow.h"

namespace ui
{
    void OnFileNew() {}
    void OnPurchaseWindowCreated() {}
    void OnSubscriptionRateSpin(int) {}
    void OnRedemptionRateSpin(int) {}
}
