/*
 * Declares the handlers that start a new fund and serve its purchase window.
 */
#pragma once

namespace ui
{
    void OnFileNew();
    void OnPurchaseWindowCreated();
    void OnSubscriptionRateSpin(int step);
    void OnRedemptionRateSpin(int step);
}
