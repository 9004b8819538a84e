#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/sdk/IBaseExtension.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/ProductPurchaseInformation.h"
#include "net/api/SubclassProducts.h"
#include "platform/store/IExtensionProvider.h"
#include "platform/store/IStoreController.h"
#include "platform/store/IStoreListener.h"
#include "platform/store/StoreProductMetadata.h"
#include "rx/Observable.h"
#include "rx/ReplaySubject.h"
#include "rx/Subject.h"
#include "rx/Unit.h"

// The game's one wrapper around the phone store: registers the catalogue's products,
// starts purchases, has every bought product's receipt checked by the game server, and
// confirms the purchase to the store only once the server has answered. Every outcome,
// good or bad, goes out once on one stream. The server, not the client, grants the goods.
// Lives for the run (kept across scene loads). Main thread only.
class StorePurchaseService : public engine::MonoBehaviour, public Extensions::IBaseExtension {
public:
    static constexpr const char* RECIPE_CHECK_FUNC_NAME_GPLAY = "gplay_iap";
    static constexpr const char* RECIPE_CHECK_FUNC_NAME_AMAZON = "amazon_iap";
    static constexpr const char* RECIPE_CHECK_FUNC_NAME_SAMSUNG = "samsung_iap";
    static constexpr const char* RECIPE_CHECK_FUNC_NAME_IOS = "ios_iap";
    static constexpr const char* RECIPE_CHECK_STATUS_SUCCESS = "success";
    static constexpr const char* RECIPE_CHECK_STATUS_FAIL = "fail";
    static constexpr const char* RECIPE_CHECK_STATUS_RETRY = "retry";
    static constexpr double RECIPE_CHECK_RETRY_DELAY = 3.0;

    // The app identifiers of the store builds (the iOS build shares the Google Play one).
    static constexpr const char* GPLAY_BUNDLE_ID = "com.kestrom.game";
    static constexpr const char* IOS_BUNDLE_ID = "com.kestrom.game";
    static constexpr const char* AMAZON_BUNDLE_ID = "com.kestrom.game.amazon";
    static constexpr const char* SAMSUNG_BUNDLE_ID = "com.kestrom.game.samsung";

    static constexpr const char* PRODUCTS_NOT_SET_MESSAGE = "Products mast set before calling Initialize";

    // The catalogue the next Initialize registers.
    static std::optional<SubclassProducts>& Products();

    static StorePurchaseService& Instance();

    std::string Name() const override { return "StorePurchaseService"; }
    // Both the store controller and the extension provider are set.
    bool IsInitialized() const override;
    // One unit value once the store is ready; fails when the store could not start.
    // Throws std::logic_error when no catalogue is set.
    rx::Observable<rx::Unit> Initialize() override;

    // The outcome arrives on OnPurchaseStatusAsObservable.
    void InitiatePurchase(const std::string& productId);
    rx::Observable<ProductPurchaseInformation> OnPurchaseStatusAsObservable() const;
    std::optional<platform::StoreProductMetadata> GetProductMetaData(const std::string& productId) const;
    // Apple stores only; the game does not call it.
    void RestorePurchases();

    // The store's listener.
    void OnInitializeFailed(platform::StoreInitFailureReason reason);
    platform::PurchaseProcessingResult ProcessPurchase(const platform::StoreProduct& product);
    void OnPurchaseFailed(const platform::StoreProduct& product, platform::StoreFailureReason reason);
    void OnInitialized(std::shared_ptr<platform::IStoreController> controller,
                       std::shared_ptr<platform::IExtensionProvider> extensions);

    // The receipt check of the running build.
    static std::string RecipeCheckFunc();

    StorePurchaseService();
    ~StorePurchaseService() override;

private:
    class Listener;

    void CheckReceipt(const platform::StoreProduct& product);
    void Finish(const platform::StoreProduct& product, const std::string& status);
    void Emit(const ProductPurchaseInformation& outcome) const;
    static ProductPurchaseInformation Outcome(const platform::StoreProduct& product);
    // A purchase the store ended with `reason`: its status is the reason's name.
    static void MarkStoreFailure(ProductPurchaseInformation& outcome, platform::StoreFailureReason reason);

    rx::Subject<ProductPurchaseInformation> _purchaseStatus;
    rx::ReplaySubject<rx::Unit> _initialization;
    bool _starting = false;
    std::shared_ptr<platform::IStoreController> _controller;
    std::shared_ptr<platform::IExtensionProvider> _extensions;
    std::optional<ProductPurchaseInformation> _initializeFailure;
    std::shared_ptr<Listener> _listener;

    static inline engine::Ref<StorePurchaseService> _instance;
};
