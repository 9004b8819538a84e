/*
 * Plays a phone store from scripted data. Initialize records the listener and the product set and
 * queues a start; a started store hands the game its core as controller and extension provider. A
 * purchase request opens a dialog that ends on a later frame with the oldest queued answer. A
 * bought product joins the unconfirmed list before the listener sees it, and leaves when the
 * listener returns Complete or the controller confirms its transaction.
 */
#include "platform/store/InAppStore.h"

#include <algorithm>
#include <boost/json.hpp>

#include "rx/CompositeDisposable.h"
#include "rx/MainThreadScheduler.h"

namespace platform {

// The store's state, shared with the controller handed to the game; answers scheduled for
// a later frame hold it weakly, so a reset store drops them.
class InAppStore::Core : public IStoreController,
                         public IExtensionProvider,
                         public IAppleExtensions,
                         public std::enable_shared_from_this<InAppStore::Core> {
public:
    // Runs when the last owner lets go, which may be the game's controller pointer rather than the
    // InAppStore.
    ~Core() override { _scheduled.Dispose(); }

    bool available = false;
    StoreInitFailureReason initFailure = StoreInitFailureReason::PurchasingUnavailable;
    std::map<std::string, StoreProductMetadata> metadata;
    std::deque<PurchaseAnswer> answers;
    std::vector<StoreProduct> unconfirmed;
    std::weak_ptr<IStoreListener> listener;
    std::vector<ProductDefinition> definitions;
    int initializeCount = 0;
    std::vector<std::string> purchaseRequests;
    std::vector<std::string> confirmed;
    int restoreCount = 0;
    bool dialogOpen = false;
    // Shared by dialog purchases and by unconfirmed ones added without an id, so generated ids do
    // not repeat each other: T1, then T2.
    int nextTransaction = 1;

    // The locked pointer keeps the core alive while the action runs, even if a callback drops the
    // store. The core must be owned by a shared_ptr, or weak_from_this is empty and the action
    // never runs.
    void Later(std::function<void(Core&)> action) {
        std::weak_ptr<Core> weak = weak_from_this();
        _scheduled.Add(rx::MainThread().ScheduleNextFrame([weak, action = std::move(action)] {
            if (auto core = weak.lock()) action(*core);
        }));
    }

    void Start() {
        if (!available) {
            if (auto l = listener.lock()) l->OnInitializeFailed(initFailure);
            return;
        }
        // Both arguments are this same core under two interfaces, and each pointer shares its
        // ownership.
        if (auto l = listener.lock()) l->OnInitialized(shared_from_this(), shared_from_this());
        // A real store hands over what was bought but never confirmed, once per start.
        const std::vector<StoreProduct> waiting = unconfirmed;
        // Walks the copy because a callback may confirm purchases, which erases them from
        // unconfirmed.
        for (const StoreProduct& product : waiting) {
            // With T1 and T2 waiting, a listener that confirms both while handling T1 is not
            // handed T2.
            if (!IsUnconfirmed(product.transactionID)) continue;
            Deliver(product);
        }
    }

    // With no listener left, or on Pending, the product stays in unconfirmed for the next start.
    void Deliver(const StoreProduct& product) {
        auto l = listener.lock();
        if (!l) return;
        if (l->ProcessPurchase(product) == PurchaseProcessingResult::Complete) Confirm(product.transactionID);
    }

    bool IsUnconfirmed(const std::string& transaction) const {
        return std::any_of(unconfirmed.begin(), unconfirmed.end(),
                           [&](const StoreProduct& p) { return p.transactionID == transaction; });
    }

    // An id that is not waiting is ignored, so a listener that confirms inside ProcessPurchase and
    // then returns Complete logs the transaction once. Pass an id that lives outside unconfirmed:
    // it is still read after its entry has been erased.
    void Confirm(const std::string& transaction) {
        auto it = std::find_if(unconfirmed.begin(), unconfirmed.end(),
                               [&](const StoreProduct& p) { return p.transactionID == transaction; });
        if (it == unconfirmed.end()) return;
        unconfirmed.erase(it);
        confirmed.push_back(transaction);
    }

    StoreProduct Product(const ProductDefinition& definition) const {
        StoreProduct product;
        product.definition = definition;
        // Prices are keyed by the store's own id, not the catalogue id. Without an entry the price
        // string stays empty and the price 0.
        if (auto it = metadata.find(definition.storeSpecificId); it != metadata.end()) product.metadata = it->second;
        return product;
    }

    // IStoreController
    std::vector<StoreProduct> products() const override {
        std::vector<StoreProduct> all;
        for (const auto& definition : definitions) all.push_back(Product(definition));
        return all;
    }

    // The first definition with the id wins; on false the caller's product is left untouched.
    bool WithID(const std::string& id, StoreProduct& product) const override {
        for (const auto& definition : definitions) {
            if (definition.id != id) continue;
            product = Product(definition);
            return true;
        }
        return false;
    }

    void InitiatePurchase(const StoreProduct& product) override {
        purchaseRequests.push_back(product.definition.id);
        // One dialog at a time: a second request before the first has ended is still logged, but
        // it fails and uses up no queued answer.
        if (dialogOpen) {
            Later([product](Core& core) {
                if (auto l = core.listener.lock()) l->OnPurchaseFailed(product, StoreFailureReason::ExistingPurchasePending);
            });
            return;
        }
        dialogOpen = true;
        Later([product](Core& core) { core.EndDialog(product); });
    }

    void EndDialog(StoreProduct product) {
        // Cleared before the listener is called, so it can start another purchase from its
        // callback.
        dialogOpen = false;
        PurchaseAnswer answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (!answer.bought) {
            if (auto l = listener.lock()) l->OnPurchaseFailed(product, answer.reason);
            return;
        }
        // Only a bought product uses up a number. The first generated id is T1, and without a
        // scripted payload its receipt carries payload-T1.
        product.transactionID = "T" + std::to_string(nextTransaction++);
        product.receipt =
            MakeReceipt(product.transactionID, answer.payload.empty() ? "payload-" + product.transactionID : answer.payload);
        // Must come before Deliver: Complete needs an entry to remove, and Pending relies on it
        // staying here.
        unconfirmed.push_back(product);
        Deliver(product);
    }

    void ConfirmPendingPurchase(const StoreProduct& product) override { Confirm(product.transactionID); }

    // IExtensionProvider
    IAppleExtensions& GetAppleExtensions() override { return *this; }

    // IAppleExtensions: nothing was bought on another device, so a restore finds nothing.
    void RestoreTransactions(std::function<void(bool)> callback) override {
        // Counts the call itself, before the callback has run.
        ++restoreCount;
        Later([callback = std::move(callback)](Core&) {
            if (callback) callback(true);
        });
    }

private:
    rx::CompositeDisposable _scheduled;
};

InAppStore::InAppStore() : _core(std::make_shared<Core>()) {}

// Read when the queued start runs, so a change made after Initialize but before that frame still
// decides the outcome.
void InAppStore::SetAvailable(bool available) {
    _core->available = available;
}

void InAppStore::SetInitFailureReason(StoreInitFailureReason reason) {
    _core->initFailure = reason;
}

void InAppStore::SetMetadata(const std::string& storeSpecificId, StoreProductMetadata metadata) {
    _core->metadata[storeSpecificId] = std::move(metadata);
}

void InAppStore::QueuePurchaseAnswer(PurchaseAnswer answer) {
    _core->answers.push_back(std::move(answer));
}

void InAppStore::AddUnconfirmedPurchase(StoreProduct product) {
    // An id given by the caller is kept. It should differ from the others waiting, since
    // confirming removes just the first match.
    if (product.transactionID.empty()) product.transactionID = "T" + std::to_string(_core->nextTransaction++);
    _core->unconfirmed.push_back(std::move(product));
}

std::string InAppStore::MakeReceipt(const std::string& transactionID, const std::string& payload) {
    boost::json::object receipt;
    receipt["Store"] = STORE_NAME;
    receipt["TransactionID"] = transactionID;
    // Stored as a JSON string, so a payload that is itself JSON comes out escaped inside the
    // receipt, not nested.
    receipt["Payload"] = payload;
    return boost::json::serialize(receipt);
}

// Listener and products are replaced at once, the start follows later. Two calls before that frame
// queue two starts, and both report to the second listener.
void InAppStore::Initialize(std::weak_ptr<IStoreListener> listener, std::vector<ProductDefinition> products) {
    ++_core->initializeCount;
    _core->listener = std::move(listener);
    _core->definitions = std::move(products);
    _core->Later([](Core& core) { core.Start(); });
}

int InAppStore::InitializeCount() const {
    return _core->initializeCount;
}

// A live reference into the core: the next Initialize changes what it shows.
const std::vector<ProductDefinition>& InAppStore::Definitions() const {
    return _core->definitions;
}

const std::vector<std::string>& InAppStore::PurchaseRequests() const {
    return _core->purchaseRequests;
}

const std::vector<std::string>& InAppStore::ConfirmedTransactions() const {
    return _core->confirmed;
}

std::vector<StoreProduct> InAppStore::UnconfirmedPurchases() const {
    return _core->unconfirmed;
}

int InAppStore::RestoreCount() const {
    return _core->restoreCount;
}

}  // namespace platform
