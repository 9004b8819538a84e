#pragma once

#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/ProductPurchaseInformation.h"
#include "net/api/SubclassAdsRewarded.h"
#include "net/api/SubclassProducts.h"
#include "net/api/SubclassShop.h"
#include "net/api/SubclassSpend.h"
#include "rx/CompositeDisposable.h"
#include "shop/ShopCategory.h"

class ChestScenePresenter;
class PrizeScenePresenter;
class VPetInfoWindow;
class VShop;

// The shop's controller beside its window: buys what the player chose there (creatures and
// chests for game currencies, crystal packs and subscriptions through the phone store, crystals
// for a watched video), refreshes what the purchase changed, plays the chest or creature stage,
// and unlocks the window's buy buttons a second after each attempt. Each attempt shows the busy
// overlay once and hides it once. The server grants every good; the local inventory only
// mirrors what it answered. Main thread only.
//
// Wire its references before its object first wakes: the handlers are attached then.
class CShop : public engine::MonoBehaviour {
public:
    static constexpr const char* IAP_FAILURE_KEY = "iap_failure";
    static constexpr const char* RECIPE_CHECK_FAILURE_KEY = "recipe_check_failure";
    static constexpr const char* WATCH_ADS_FAILED_KEY = "watch_ads_failed";
    static constexpr const char* PAY_MONEY_SOUND = "KestromAudio / PayMoney";
    static constexpr const char* PAY_CRYSTAL_SOUND = "KestromAudio / PayCrystal";
    static constexpr const char* PAY_POINTS_SOUND = "KestromAudio / PayPoints";
    static constexpr const char* BUY_CRYSTALL_SOUND = "KestromAudio / BuyCrystall";
    static constexpr const char* BUY_GOODS_SOUND = "KestromAudio / BuyGoods";
    static constexpr const char* REWARDED_FOR_AD_EVENT = "ATTR_Rewarded_For_Ad";
    static constexpr const char* CURRENCY_TAG = "currency";
    // How long the buy buttons stay locked after an attempt has ended, in unscaled seconds (the
    // chest stage speeds scaled time up).
    static constexpr double UNLOCK_DELAY = 1.0;

    void BuyItemHandle(ShopCategory type, const SubclassShop& shopItem);
    void InAppItemHandle(const SubclassCrystalPacks& crystalPack);
    void InAppSubscribeHandle(const SubclassSubscriptions& subscription);
    void WatchAdsHandle(const SubclassAdsRewarded& adsRewarded);
    void IapHandle(const ProductPurchaseInformation& productInformation);
    void AddRewardForVideoAd(const std::string& itemId);
    void AdsRewardFailed();

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    class Overlay;
    class VideoAttempt;

    void BuyForCurrency(const SubclassShop& shopItem, const SubclassSpend& spend, ShopCategory type,
                        const std::shared_ptr<Overlay>& overlay);
    void BuyCreature(const SubclassShop& shopItem, const std::shared_ptr<Overlay>& overlay);
    void ItemBought(ShopCategory type, const SubclassShop& shopItem, const SubclassSpend& spend,
                    const std::vector<SubclassReward>& reward);
    void CreatureBought(const SubclassShop& shopItem);
    void StartStorePurchase(const SubclassProductsId& productsId);
    // Hides the overlay of one store purchase the shop started; an outcome the store reports
    // again without one hides nothing.
    void EndStorePurchase();
    void RefreshAfterStorePurchase(const ProductPurchaseInformation& info);
    void EndVideoAttempt();
    void UnlockAfterDelay();

    engine::Ref<VShop> _shop;
    engine::Ref<PrizeScenePresenter> _prizeScenePresenter;
    engine::Ref<ChestScenePresenter> _chestScenePresenter;
    engine::Ref<VPetInfoWindow> _petInfoWindow;

    int _storePurchasesRunning = 0;
    std::shared_ptr<VideoAttempt> _videoAttempt;
    // The window's events, the store's outcomes and the unlock timers: gone with the controller.
    rx::CompositeDisposable _handlers;
};
