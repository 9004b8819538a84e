#pragma once

#include <memory>

#include "platform/store/IExtensionProvider.h"
#include "platform/store/IStoreController.h"
#include "platform/store/StoreFailureReason.h"
#include "platform/store/StoreInitFailureReason.h"
#include "platform/store/StoreProduct.h"

namespace platform {

// Complete ends the purchase at once; Pending keeps it at the store (handed over again at
// the next start) until the controller confirms it.
enum class PurchaseProcessingResult { Complete, Pending };

// What the store reports to the game. Called on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;

    virtual void OnInitializeFailed(StoreInitFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StoreFailureReason reason) = 0;
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller,
                               std::shared_ptr<IExtensionProvider> extensions) = 0;
};

}  // namespace platform
