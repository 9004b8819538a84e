#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "platform/store/IStoreListener.h"
#include "platform/store/ProductDefinition.h"
#include "platform/store/StoreFailureReason.h"
#include "platform/store/StoreInitFailureReason.h"
#include "platform/store/StoreProduct.h"
#include "platform/store/StoreProductMetadata.h"

namespace platform {

// The phone store's in-app purchases. A desktop build has none: by default the store
// fails to start with PurchasingUnavailable. Tests (and a build that has a store) script
// it: make it available, give products their prices, answer the purchase dialogs, and
// keep purchases that were bought but never confirmed, which the store hands over again
// every time it starts, as a real store does after a crash or a lost answer.
//
// Every answer reaches the listener on a later frame, never inside the call that asked
// for it. A listener that is gone by then hears nothing. Main thread only.
class InAppStore : public engine::Singleton<InAppStore> {
public:
    static constexpr const char* STORE_NAME = "KestromStore";

    // How the next purchase dialog ends.
    struct PurchaseAnswer {
        bool bought = true;
        StoreFailureReason reason = StoreFailureReason::Unknown;
        // The receipt's "Payload"; empty for a generated one.
        std::string payload;

        static PurchaseAnswer Buy(std::string payload = {}) { return {true, StoreFailureReason::Unknown, std::move(payload)}; }
        static PurchaseAnswer Fail(StoreFailureReason reason) { return {false, reason, {}}; }
        static PurchaseAnswer Cancel() { return Fail(StoreFailureReason::UserCancelled); }
    };

    // Scripting.
    void SetAvailable(bool available);
    // Why a store that is not available fails to start.
    void SetInitFailureReason(StoreInitFailureReason reason);
    void SetMetadata(const std::string& storeSpecificId, StoreProductMetadata metadata);
    // Dialogs without a queued answer end in a purchase.
    void QueuePurchaseAnswer(PurchaseAnswer answer);
    // A purchase bought earlier and never confirmed; handed over at the next start.
    void AddUnconfirmedPurchase(StoreProduct product);
    // A receipt in the store's form, around the given payload.
    static std::string MakeReceipt(const std::string& transactionID, const std::string& payload);

    // The platform: starts the store with the product set; the listener hears
    // OnInitialized (then each unconfirmed purchase) or OnInitializeFailed.
    void Initialize(std::weak_ptr<IStoreListener> listener, std::vector<ProductDefinition> products);

    // What the game did.
    int InitializeCount() const;
    const std::vector<ProductDefinition>& Definitions() const;
    // Catalogue ids of the purchases asked for, in order.
    const std::vector<std::string>& PurchaseRequests() const;
    // Transactions confirmed, in order.
    const std::vector<std::string>& ConfirmedTransactions() const;
    std::vector<StoreProduct> UnconfirmedPurchases() const;
    int RestoreCount() const;

    class Core;

private:
    friend class engine::Singleton<InAppStore>;
    InAppStore();

    std::shared_ptr<Core> _core;
};

}  // namespace platform
