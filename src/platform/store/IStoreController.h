#pragma once

#include <string>
#include <vector>

#include "platform/store/StoreProduct.h"

namespace platform {

// The started store: its products, purchases and their confirmation.
class IStoreController {
public:
    virtual ~IStoreController() = default;

    virtual std::vector<StoreProduct> products() const = 0;
    // The product with this catalogue id; false when the store has none.
    virtual bool WithID(const std::string& id, StoreProduct& product) const = 0;
    // Opens the store's purchase dialog; the answer comes to the listener.
    virtual void InitiatePurchase(const StoreProduct& product) = 0;
    // Ends a purchase the listener left pending (matched by its transaction).
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

}  // namespace platform
