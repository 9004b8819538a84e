/*
 * Carries in-app purchases from the start of the store to the outcome that subscribers hear. The
 * product catalogue must be set before Initialize, which registers it with the store. A purchase
 * then goes from InitiatePurchase to the store, comes back through the Listener to
 * ProcessPurchase, has its receipt checked by the game server in CheckReceipt and ends in Finish,
 * which confirms it to the store and emits the outcome. Store failures go out on the same stream.
 * Until the server gives a final status the purchase stays pending at the store, so an interrupted
 * check does not lose it.
 */
#include "shop/StorePurchaseService.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "core/sdk/SceneService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ParseException.h"
#include "net/api/RecipeCheckResponse.h"
#include "net/api/ServerCalls.h"
#include "platform/store/InAppStore.h"
#include "rx/Disposable.h"
#include "ui/dialogs/ServerRequestChain.h"

namespace {

enum class StoreBuild { Gplay, Amazon, Samsung, Other };

// The application identifier alone decides, by exact match. Other stands for every build that
// matches none of the three, and each caller has to handle it.
StoreBuild RunningStore() {
    const std::string& id = engine::Application::identifier();
    if (id == StorePurchaseService::GPLAY_BUNDLE_ID) return StoreBuild::Gplay;
    if (id == StorePurchaseService::AMAZON_BUNDLE_ID) return StoreBuild::Amazon;
    if (id == StorePurchaseService::SAMSUNG_BUNDLE_ID) return StoreBuild::Samsung;
    return StoreBuild::Other;
}

// The result points into ids and is valid only as long as ids is. It is null for Other alone.
const std::string* StoreColumn(StoreBuild store, const SubclassProductsId& ids) {
    switch (store) {
        case StoreBuild::Gplay:
            return &ids.Gplay;
        case StoreBuild::Amazon:
            return &ids.Amazon;
        case StoreBuild::Samsung:
            return &ids.Samsung;
        case StoreBuild::Other:
            break;
    }
    return nullptr;
}

ServerCall RecipeCheckCall(int uid, const std::string& payload) {
    switch (RunningStore()) {
        case StoreBuild::Gplay:
            return ServerCalls::GplayIap(uid, payload);
        case StoreBuild::Amazon:
            return ServerCalls::AmazonIap(uid, payload);
        case StoreBuild::Samsung:
            return ServerCalls::SamsungIap(uid, payload);
        case StoreBuild::Other:
            break;
    }
    // Every build that is not one of the three named stores is checked with the iOS procedure.
    return ServerCalls::IosIap(uid, payload);
}

// The receipt's "Payload". The receipt itself is secret: no message names its content.
std::string ReceiptPayload(const platform::StoreProduct& product) {
    if (!product.hasReceipt())
        throw ParseException("The purchase of " + product.definition.id + " has no receipt");
    // With an error code, malformed JSON does not throw here; it ends in the same ParseException
    // as a receipt without a "Payload", whose message names only the product.
    boost::system::error_code ec;
    const boost::json::value receipt = boost::json::parse(product.receipt, ec);
    const boost::json::value* payload =
        !ec && receipt.is_object() ? receipt.get_object().if_contains("Payload") : nullptr;
    if (!payload || !payload->is_string())
        throw ParseException("The receipt of " + product.definition.id + " holds no \"Payload\" text");
    // Copied, because payload points into the receipt value, which ends with this function.
    return std::string(payload->get_string());
}

// A type of its own, so that no other state shares the slot.
struct StoreCatalogue {
    std::optional<SubclassProducts> products;
};

std::optional<SubclassProducts>& Catalogue() {
    // Kept outside the service object, so destroying the service does not take the catalogue with
    // it.
    return engine::ResettableState<StoreCatalogue>().products;
}

}  // namespace

// The store holds its listener weakly: this one lives exactly as long as the service.
class StorePurchaseService::Listener : public platform::IStoreListener {
public:
    explicit Listener(StorePurchaseService& service) : _service(&service) {}

    void OnInitializeFailed(platform::StoreInitFailureReason reason) override {
        if (auto* s = _service.Get()) s->OnInitializeFailed(reason);
    }
    platform::PurchaseProcessingResult ProcessPurchase(const platform::StoreProduct& product) override {
        if (auto* s = _service.Get()) return s->ProcessPurchase(product);
        // With the service gone nobody can check the receipt, so the purchase must not count as
        // complete.
        return platform::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const platform::StoreProduct& product, platform::StoreFailureReason reason) override {
        if (auto* s = _service.Get()) s->OnPurchaseFailed(product, reason);
    }
    void OnInitialized(std::shared_ptr<platform::IStoreController> controller,
                       std::shared_ptr<platform::IExtensionProvider> extensions) override {
        if (auto* s = _service.Get()) s->OnInitialized(std::move(controller), std::move(extensions));
    }

private:
    engine::Ref<StorePurchaseService> _service;
};

StorePurchaseService::StorePurchaseService() = default;

StorePurchaseService::~StorePurchaseService() = default;

std::optional<SubclassProducts>& StorePurchaseService::Products() {
    return Catalogue();
}

StorePurchaseService& StorePurchaseService::Instance() {
    return FindOrCreateSceneService(_instance, "StorePurchaseService");
}

bool StorePurchaseService::IsInitialized() const {
    return _controller && _extensions;
}

std::string StorePurchaseService::RecipeCheckFunc() {
    // Built with user 0 and an empty payload just to read the procedure name. Going through
    // RecipeCheckCall keeps the name equal to the one CheckReceipt calls.
    return RecipeCheckCall(0, {}).Procedure;
}

rx::Observable<rx::Unit> StorePurchaseService::Initialize() {
    // Comes before the catalogue check, so a store that is already running answers at once even
    // when no products are set.
    if (IsInitialized()) return rx::Observable<rx::Unit>::Return(rx::Unit{});
    if (!Products()) throw std::logic_error(PRODUCTS_NOT_SET_MESSAGE);
    // One start at a time: callers while the store starts share its answer.
    if (_starting) return _initialization.AsObservable();
    // A start that failed is over; a new one gets a stream of its own.
    _initialization = rx::ReplaySubject<rx::Unit>();
    // Set before the store is called, as is the new stream: should the store answer inside that
    // call, OnInitialized or OnInitializeFailed clears the flag. Set afterwards, it would stay
    // true and block every later start.
    _starting = true;

    std::vector<platform::ProductDefinition> definitions;
    const StoreBuild store = RunningStore();
    // Other has no store column, so this test is what keeps the pointer dereferenced below from
    // being null. Such a build starts the store with an empty list.
    if (store != StoreBuild::Other) {
        auto add = [&](const SubclassProductsId& ids) {
            // The first id is the one the rest of the code uses, the second the running store's
            // own. Subscriptions are registered as consumables like the packs, so they can be
            // bought again once the previous purchase is confirmed.
            definitions.push_back({ids.Id, *StoreColumn(store, ids), platform::ProductType::Consumable});
        };
        for (const auto& pack : Products()->CrystalPacks) add(pack.ProductsId);
        for (const auto& subscription : Products()->Subscriptions) add(subscription.ProductsId);
    }
    // The service owns the listener, since the store's hold on it is weak. It is made once and
    // used again when a failed start is repeated.
    if (!_listener) _listener = std::make_shared<Listener>(*this);
    platform::InAppStore::Instance().Initialize(_listener, std::move(definitions));
    return _initialization.AsObservable();
}

void StorePurchaseService::OnInitialized(std::shared_ptr<platform::IStoreController> controller,
                                         std::shared_ptr<platform::IExtensionProvider> extensions) {
    // All state is settled before the stream is told, so a subscriber may start a purchase from
    // inside its handler. An earlier start failure is forgotten too, or it would describe a store
    // that now works.
    _controller = std::move(controller);
    _extensions = std::move(extensions);
    _starting = false;
    _initializeFailure.reset();
    // A copy: a subscriber may destroy the service or start it again.
    rx::ReplaySubject<rx::Unit> initialization = _initialization;
    initialization.OnNext(rx::Unit{});
    // From the first notification on, only the local copy is used, not the members.
    initialization.OnCompleted();
}

void StorePurchaseService::OnInitializeFailed(platform::StoreInitFailureReason reason) {
    // A failed start is translated into the form of a failed purchase and kept, so that
    // InitiatePurchase can emit it on request. NoProductsAvailable, for example, becomes
    // ProductUnavailable.
    ProductPurchaseInformation failure;
    failure.HasStoreStatus = true;
    switch (reason) {
        case platform::StoreInitFailureReason::NoProductsAvailable:
            failure.StoreStatus = platform::StoreFailureReason::ProductUnavailable;
            break;
        case platform::StoreInitFailureReason::PurchasingUnavailable:
            failure.StoreStatus = platform::StoreFailureReason::PurchasingUnavailable;
            break;
        default:
            failure.StoreStatus = platform::StoreFailureReason::Unknown;
            break;
    }
    _initializeFailure = failure;
    // Cleared before the error goes out, so a subscriber may call Initialize again from its error
    // handler. That call replaces the _initialization member, while the copy below still delivers
    // to the old stream.
    _starting = false;
    rx::ReplaySubject<rx::Unit> initialization = _initialization;
    initialization.OnError(std::make_exception_ptr(
        std::runtime_error(std::string("Store initialization failed: ") + platform::ToString(reason))));
}

void StorePurchaseService::InitiatePurchase(const std::string& productId) {
    // Each early return in this method emits an outcome first, during the call itself. A caller
    // must therefore subscribe to the purchase status before it asks for a purchase.
    if (!IsInitialized()) {
        if (_initializeFailure) {
            Emit(*_initializeFailure);
            return;
        }
        // Not started, or still starting: the caller still hears how the request ended.
        engine::Debug::LogError("InitiatePurchase " + productId + ": the store is not initialized");
        ProductPurchaseInformation outcome;
        outcome.ProductId = productId;
        MarkStoreFailure(outcome, platform::StoreFailureReason::PurchasingUnavailable);
        Emit(outcome);
        return;
    }
    platform::StoreProduct product;
    if (!_controller->WithID(productId, product)) {
        engine::Debug::LogError("InitiatePurchase: the store has no product " + productId);
        ProductPurchaseInformation outcome;
        outcome.ProductId = productId;
        MarkStoreFailure(outcome, platform::StoreFailureReason::ProductUnavailable);
        Emit(outcome);
        return;
    }
    // Nothing is emitted here: the result arrives later through the listener, as ProcessPurchase
    // or OnPurchaseFailed.
    _controller->InitiatePurchase(product);
}

platform::PurchaseProcessingResult StorePurchaseService::ProcessPurchase(const platform::StoreProduct& product) {
    CheckReceipt(product);
    // The store hears the end only once the server has answered.
    return platform::PurchaseProcessingResult::Pending;
}

// Runs once for each attempt: ProcessPurchase makes the first and the retry timer the others, with
// a captured copy of the product. The payload and the user id are read afresh each time.
void StorePurchaseService::CheckReceipt(const platform::StoreProduct& product) {
    engine::Debug::Log(CompositeFormat::Format("ProcessPurchase: product {0}, transaction {1}",
                                               {product.definition.id, product.transactionID}));
    // Only writes to the log; ReceiptPayload throws on the same condition, and the handler below
    // ends the attempt.
    if (!product.hasReceipt())
        engine::Debug::Log("ProcessPurchase: product " + product.definition.id + " has no receipt");
    std::string payload;
    try {
        payload = ReceiptPayload(product);
    } catch (...) {
        // Without a payload no check can be made: the purchase stays pending at the store.
        ServerRequestChain::ShowFailure(std::current_exception());
        return;
    }
    const ServerCall call = RecipeCheckCall(MainServerService::UserId(), payload);
    MainServerService::Instance()
        .CallFunc<RecipeCheckResponse>(call.Procedure, call.Arguments)
        .Subscribe(
            engine::WhileAlive(this, [product](StorePurchaseService& me, const RecipeCheckResponse& answer) {
                engine::Debug::Log(CompositeFormat::Format(
                    "Receipt check: code {0}, status {1}, product {2}, transaction {3}",
                    {static_cast<std::int64_t>(answer.Code), answer.Status, product.definition.id, product.transactionID}));
                // The one status that is not final. The purchase is neither confirmed nor emitted,
                // and the same check runs again after the delay for as long as the server answers
                // this way.
                if (answer.Status == RECIPE_CHECK_STATUS_RETRY) {
                    // The wait is tied to the service. If the service is destroyed meanwhile no
                    // retry runs, and the purchase remains pending at the store.
                    rx::Timer(RECIPE_CHECK_RETRY_DELAY)
                        .Subscribe(engine::WhileAlive(&me, [product](StorePurchaseService& me, std::int64_t) {
                            me.CheckReceipt(product);
                        }))
                        .AddTo(me);
                    return;
                }
                // Any other status is final, a refusal included; subscribers tell them apart by
                // the status text.
                me.Finish(product, answer.Status);
            }),
            engine::WhileAlive(this, [](StorePurchaseService&, std::exception_ptr error) {
                // Neither confirmed nor reported: the store hands the purchase over again.
                ServerRequestChain::ShowFailure(error);
            }))
        .AddTo(*this);
}

void StorePurchaseService::Finish(const platform::StoreProduct& product, const std::string& status) {
    // Confirmed before the outcome is emitted, because a subscriber may destroy the service. This
    // happens for every final status: left unconfirmed, a refused purchase would be handed over
    // again.
    if (_controller) _controller->ConfirmPendingPurchase(product);
    ProductPurchaseInformation outcome = Outcome(product);
    outcome.Status = status;
    // Marks Status as the server's text. For failures reported by the store, MarkStoreFailure sets
    // the flag to true and fills StoreStatus as well.
    outcome.HasStoreStatus = false;
    Emit(outcome);
}

void StorePurchaseService::OnPurchaseFailed(const platform::StoreProduct& product,
                                            platform::StoreFailureReason reason) {
    ProductPurchaseInformation outcome = Outcome(product);
    MarkStoreFailure(outcome, reason);
    Emit(outcome);
    // Reads only the parameters, since after Emit the service may no longer exist.
    engine::Debug::Log(CompositeFormat::Format("OnPurchaseFailed: product {0}, reason {1}",
                                               {product.definition.id, platform::ToString(reason)}));
}

rx::Observable<ProductPurchaseInformation> StorePurchaseService::OnPurchaseStatusAsObservable() const {
    // The stream is a plain subject without replay, so an outcome emitted before someone
    // subscribes is not heard by them.
    return _purchaseStatus.AsObservable();
}

std::optional<platform::StoreProductMetadata> StorePurchaseService::GetProductMetaData(
    const std::string& productId) const {
    // Guards the use of _controller, which is null until the store has started. An empty result
    // therefore means either no running store or an unknown product.
    if (!IsInitialized()) return std::nullopt;
    platform::StoreProduct product;
    if (!_controller->WithID(productId, product)) return std::nullopt;
    return product.metadata;
}

void StorePurchaseService::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Debug::Log("RestorePurchases FAIL. Not initialized.");
        return;
    }
    engine::Debug::Log("RestorePurchases started ...");
    const auto platform = engine::Application::platform();
    // On other platforms the request ends here, after the log line and without an outcome for
    // subscribers.
    if (platform != engine::RuntimePlatform::IPhonePlayer && platform != engine::RuntimePlatform::OSXPlayer) return;
    // The callback captures nothing, so it may run after the service is gone. Its flag is only
    // logged.
    _extensions->GetAppleExtensions().RestoreTransactions([](bool result) {
        engine::Debug::Log(CompositeFormat::Format(
            "RestorePurchases continuing: {0}. If no further messages, no purchases available to restore.",
            {result ? "True" : "False"}));
    });
}

void StorePurchaseService::Emit(const ProductPurchaseInformation& outcome) const {
    // A copy: a subscriber may destroy the service while the outcome is delivered.
    rx::Subject<ProductPurchaseInformation> status = _purchaseStatus;
    status.OnNext(outcome);
}

void StorePurchaseService::MarkStoreFailure(ProductPurchaseInformation& outcome, platform::StoreFailureReason reason) {
    // The text and the enum come from the same reason and must be set together. The product fields
    // stay untouched, so callers may fill them before or after.
    outcome.Status = platform::ToString(reason);
    outcome.HasStoreStatus = true;
    outcome.StoreStatus = reason;
}

// Copies the fields known from the product and leaves the status to the caller. The early failures
// in InitiatePurchase have no product to read and fill in ProductId alone.
ProductPurchaseInformation StorePurchaseService::Outcome(const platform::StoreProduct& product) {
    ProductPurchaseInformation outcome;
    outcome.ProductId = product.definition.id;
    outcome.StoreSpecificId = product.definition.storeSpecificId;
    outcome.IsoCurrencyCode = product.metadata.isoCurrencyCode;
    outcome.LocalizedPrice = product.metadata.localizedPrice;
    return outcome;
}
