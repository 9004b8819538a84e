/*
 * Turns the window's events and the store's outcomes into purchase attempts, which normally end by
 * hiding the busy overlay and starting the unlock timer. Goods for game currency and creatures go
 * through server requests whose Finally does that clean-up, while the success handlers update the
 * local caches and then the window. A store purchase is counted from StartStorePurchase until
 * EndStorePurchase, and a video stays in _videoAttempt until one of its events takes it out or a
 * new video replaces it. Subscriptions gather in _handlers, which OnDestroy disposes.
 */
#include "shop/CShop.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/sdk/AttributionService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "creatures/ShortfallWarning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileShopBuyItemResponse.h"
#include "net/api/ServerRequest.h"
#include "rx/detail/ObservableTime.h"
#include "shop/PrizeScenePresenter.h"
#include "shop/RewardedVideoService.h"
#include "shop/StorePurchaseService.h"
#include "shop/VPetInfoWindow.h"
#include "shop/VShop.h"
#include "town/ChestScenePresenter.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

void ShowOkMessage(const std::string& text) {
    if (MessageBoxYN* box = MessageBoxYN::Instance()) box->Setup(text);
}

// The pay sound of a chest by the id it was paid with; none for a held chest or another id.
const char* PaySound(const std::string& spendId) {
    if (spendId == "gold") return CShop::PAY_MONEY_SOUND;
    if (spendId == "crystal") return CShop::PAY_CRYSTAL_SOUND;
    if (spendId == "guild_points") return CShop::PAY_POINTS_SOUND;
    return nullptr;
}

// Compares the store's product id with the configured packs. An id found in none of them gives
// false, which RefreshAfterStorePurchase takes to mean a subscription.
bool IsCrystalPack(const std::string& productId) {
    for (const SubclassCrystalPacks& pack : WorldConfigCacheService::Instance().Cache().Products.CrystalPacks)
        if (pack.ProductsId.Id == productId) return true;
    return false;
}

// The answered currencies replace the local ones instead of being added: with 100 crystals held
// and 600 answered the inventory ends at 600, not 700.
void ReplaceCurrencies(const ProfileItemsGetResponse& answer) {
    InventoryService::Instance().ReplaceItemsByTags(answer.Reward, {CShop::CURRENCY_TAG});
}

}  // namespace

// The busy overlay of one attempt: shown when made, hidden once, at the latest when dropped.
class CShop::Overlay {
public:
    Overlay() : _overlay(VLoadingOverlay::Instance()) {
        if (_overlay) _overlay->SetIsVisible(true);
    }
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;
    ~Overlay() { Hide(); }

    void Hide() {
        // The first call wins. A Finally handler hides the overlay early and the destructor calls
        // this again later, which must not hide an overlay that another attempt has shown since.
        if (std::exchange(_hidden, true)) return;
        if (_overlay) _overlay->SetIsVisible(false);
    }

private:
    engine::Ref<VLoadingOverlay> _overlay;
    bool _hidden = false;
};

// One rewarded video: the first of the service's reward, failure or skip ends it and drops
// the following of the other two.
class CShop::VideoAttempt {
public:
    // Constructed with the attempt, so the overlay goes up as soon as WatchAdsHandle makes one.
    // Dropping the attempt's last owner takes it down even if no event has arrived.
    Overlay Busy;
    rx::CompositeDisposable Following;
};

void CShop::Awake() {
    if (VShop* shop = _shop.Get()) {
        _handlers.Add(shop->OnBuyItem().Add(engine::WhileAlive(
            this, [](CShop& me, ShopCategory type, const SubclassShop& item) { me.BuyItemHandle(type, item); })));
        _handlers.Add(shop->OnInAppSubscribe().Add(engine::WhileAlive(
            this, [](CShop& me, const SubclassSubscriptions& item) { me.InAppSubscribeHandle(item); })));
        _handlers.Add(shop->OnInAppItem().Add(engine::WhileAlive(
            this, [](CShop& me, const SubclassCrystalPacks& item) { me.InAppItemHandle(item); })));
        _handlers.Add(shop->OnWatchAds().Add(engine::WhileAlive(
            this, [](CShop& me, const SubclassAdsRewarded& item) { me.WatchAdsHandle(item); })));
    }
    // Subscribed outside the window check, so store outcomes are handled even when no window is
    // wired.
    _handlers.Add(StorePurchaseService::Instance().OnPurchaseStatusAsObservable().Subscribe(
        engine::WhileAlive(this, &CShop::IapHandle)));
}

void CShop::OnDestroy() {
    _handlers.Dispose();
    // An attempt with no other owner ends here and its Busy hides the overlay. One whose reward is
    // being claimed has already moved into the batch's Finally handler.
    _videoAttempt.reset();
    if (VPetInfoWindow* window = _petInfoWindow.Get()) engine::Object::Destroy(window->gameObject());
}

void CShop::BuyItemHandle(ShopCategory type, const SubclassShop& shopItem) {
    // Shared because the Finally handler needs it after this method has returned. If that handler
    // is dropped without running, the last owner's destructor still hides the overlay.
    auto overlay = std::make_shared<Overlay>();
    InventoryService& inventory = InventoryService::Instance();
    // A chest the player holds already is opened instead of paid for.
    const SubclassSpend spend =
        inventory.GetCountItem(shopItem.ItemId) > 0 ? SubclassSpend{1, shopItem.ItemId} : shopItem.Spend;
    // Filled through a reference and read right after Subscribe returns, so only an error
    // delivered during that call counts as a shortfall.
    std::exception_ptr shortfall;
    inventory.TryToBuy({spend}).Subscribe([](rx::Unit) {}, [&shortfall](std::exception_ptr e) { shortfall = e; });
    if (shortfall) {
        // Rethrown to sort the error by type: a BuyException gets the warning about what is
        // missing, anything else the general failure message.
        try {
            std::rethrow_exception(shortfall);
        } catch (const BuyException& missing) {
            ShortfallWarning::Show(missing);
        } catch (...) {
            ServerRequestChain::ShowFailure(std::current_exception());
        }
        // No request is made on this path, so no Finally handler will hide the overlay or start
        // the unlock timer; both are done here.
        overlay->Hide();
        UnlockAfterDelay();
        return;
    }
    if (type == ShopCategory::Creature)
        BuyCreature(shopItem, overlay);
    else
        BuyForCurrency(shopItem, spend, type, overlay);
    // These two sounds play once the request has been issued, without waiting for its answer. The
    // pay sound of a chest waits for ItemBought.
    if (type == ShopCategory::CrystalPack) InterfaceSound::Play(BUY_CRYSTALL_SOUND);
    if (type == ShopCategory::Subscriptions) InterfaceSound::Play(BUY_GOODS_SOUND);
}

// The success handler captures shopItem and spend by value, because the answer may arrive after
// the objects behind these references are gone.
void CShop::BuyForCurrency(const SubclassShop& shopItem, const SubclassSpend& spend, ShopCategory type,
                           const std::shared_ptr<Overlay>& overlay) {
    const auto ended = engine::WhileAlive(this, [](CShop& me) { me.UnlockAfterDelay(); });
    _handlers.Add(ServerRequest::ProfileShopBuyItem(shopItem.Id)
                      .Finally([overlay, ended] {
                          // Hidden outside the alive check, so the overlay comes down even if the
                          // controller has gone by then; only the unlock depends on the
                          // controller.
                          overlay->Hide();
                          ended();
                      })
                      .Subscribe(engine::WhileAlive(this,
                                                    [type, shopItem, spend](CShop& me,
                                                                            const ProfileShopBuyItemResponse& answer) {
                                                        me.ItemBought(type, shopItem, spend, answer.Reward);
                                                    }),
                                 [](std::exception_ptr failure) { ServerRequestChain::ShowError(failure); }));
}

void CShop::ItemBought(ShopCategory type, const SubclassShop& shopItem, const SubclassSpend& spend,
                       const std::vector<SubclassReward>& reward) {
    InventoryService& inventory = InventoryService::Instance();
    // For a held chest spend is one piece of the chest itself, so with 3 held this leaves 2 and no
    // currency is touched. For a paid one it takes the price.
    inventory.SubSpendItem(spend);
    inventory.AddRewardItems(reward);
    // Refreshing the window may run code that destroys this controller, so the guard is tested
    // before any member is read again.
    const engine::AliveGuard alive(this);
    if (VShop* shop = _shop.Get()) shop->UpdateListShopItem(shopItem);
    // The pay sound and the chest stage belong to the Item category; for the others the work is
    // done once the list is updated.
    if (!alive || type != ShopCategory::Item) return;
    if (const char* sound = PaySound(spend.Id)) InterfaceSound::Play(sound);
    if (ChestScenePresenter* stage = _chestScenePresenter.Get()) stage->Show(reward);
}

void CShop::BuyCreature(const SubclassShop& shopItem, const std::shared_ptr<Overlay>& overlay) {
    const auto ignore = [](std::exception_ptr) {};
    MainServerService& server = MainServerService::Instance();
    // The requests up to BatchEnd form one batch. Their own errors are ignored because the
    // subscription to BatchEnd reports the failure, which keeps one failed purchase from raising
    // several messages.
    server.BatchStart();
    _handlers.Add(ServerRequest::ProfileShopBuyItem(shopItem.Id).Subscribe([](const ProfileShopBuyItemResponse&) {},
                                                                           ignore));
    _handlers.Add(ServerRequest::ProfileCreaturesCreatureSkillTree({})
                      .Subscribe(
                          [](const ProfileCreaturesCreatureSkillTreeResponse& answer) {
                              CreaturesCacheService::Instance().SetOrAddNewCreatures(answer.CreaturesTownInfo);
                          },
                          ignore));
    // Copied for the handler below. The price leaves the local inventory when the request for this
    // creature's tree succeeds, not on the answer to the purchase itself, so dropping that request
    // would leave the player's shown currency too high.
    const SubclassSpend price = shopItem.Spend;
    _handlers.Add(ServerRequest::ProfileCreaturesCreatureSkillTree({shopItem.ItemId})
                      .Subscribe(
                          [price](const ProfileCreaturesCreatureSkillTreeResponse&) {
                              InventoryService::Instance().SubSpendItem(price);
                          },
                          ignore));
    const auto ended = engine::WhileAlive(this, [](CShop& me) { me.UnlockAfterDelay(); });
    _handlers.Add(server.BatchEnd()
                      .Finally([overlay, ended] {
                          // Runs when the whole batch ends, whether it succeeded or failed, so the
                          // overlay covers all three requests.
                          overlay->Hide();
                          ended();
                      })
                      .Subscribe(engine::WhileAlive(this,
                                                    [shopItem](CShop& me, const MainServerService::BatchRecords&) {
                                                        me.CreatureBought(shopItem);
                                                    }),
                                 [](std::exception_ptr failure) { ServerRequestChain::ShowError(failure); }));
}

void CShop::CreatureBought(const SubclassShop& shopItem) {
    const engine::AliveGuard alive(this);
    if (VShop* shop = _shop.Get()) shop->UpdateListShopItem(shopItem);
    if (!alive) return;
    PrizeScenePresenter* stage = _prizeScenePresenter.Get();
    // A stage already on show is left alone: a second creature bought meanwhile is still updated
    // in the list but does not restart the scene.
    if (!stage || stage->IsVisible()) return;
    // Cleared before Show, so a finished flag left by an earlier creature does not carry over to
    // this one.
    stage->SetIsAnimationFinished(false);
    stage->Show(shopItem.ItemId);
}

void CShop::InAppItemHandle(const SubclassCrystalPacks& crystalPack) {
    StartStorePurchase(crystalPack.ProductsId);
}

void CShop::InAppSubscribeHandle(const SubclassSubscriptions& subscription) {
    StartStorePurchase(subscription.ProductsId);
}

void CShop::StartStorePurchase(const SubclassProductsId& productsId) {
    if (VLoadingOverlay* overlay = VLoadingOverlay::Instance()) overlay->SetIsVisible(true);
    // Counted before the store is called, so an outcome reported during InitiatePurchase already
    // finds a purchase to end.
    ++_storePurchasesRunning;
    StorePurchaseService::Instance().InitiatePurchase(productsId.Id);
}

void CShop::EndStorePurchase() {
    // Two purchases started raise the count to 2 and two outcomes bring it to 0. A third outcome
    // stops here, so the count cannot go negative and no foreign overlay is hidden.
    if (_storePurchasesRunning == 0) return;
    --_storePurchasesRunning;
    if (VLoadingOverlay* overlay = VLoadingOverlay::Instance()) overlay->SetIsVisible(false);
}

void CShop::IapHandle(const ProductPurchaseInformation& productInformation) {
    // Done first because every branch below needs it, including the silent return for a cancelled
    // purchase.
    UnlockAfterDelay();
    if (productInformation.HasStoreStatus) {
        EndStorePurchase();
        // The player closed the store on purpose, so no message follows; the overlay has already
        // been hidden above.
        if (productInformation.StoreStatus == platform::StoreFailureReason::UserCancelled) return;
        ShowOkMessage(
            CompositeFormat::Format(Localized(IAP_FAILURE_KEY), {std::string(ToString(productInformation.StoreStatus))}));
        return;
    }
    if (productInformation.Status == StorePurchaseService::RECIPE_CHECK_STATUS_SUCCESS) {
        AttributionService::Instance().SendInAppEvent(productInformation);
        // EndStorePurchase is not called in this branch: the refresh calls it when its request
        // ends, which keeps the overlay up until the new balance or profile is in.
        RefreshAfterStorePurchase(productInformation);
        return;
    }
    // Any other status ends the purchase too, but only a failed receipt check has a message to
    // show.
    EndStorePurchase();
    if (productInformation.Status == StorePurchaseService::RECIPE_CHECK_STATUS_FAIL)
        ShowOkMessage(Localized(RECIPE_CHECK_FAILURE_KEY));
}

void CShop::RefreshAfterStorePurchase(const ProductPurchaseInformation& info) {
    // Passed to Finally in both branches, so a failed refresh lowers the purchase count just as a
    // successful one does.
    const auto ended = engine::WhileAlive(this, [](CShop& me) { me.EndStorePurchase(); });
    const auto failed = [](std::exception_ptr failure) { ServerRequestChain::ShowError(failure); };
    if (IsCrystalPack(info.ProductId)) {
        _handlers.Add(ServerRequest::ProfileItemsGet({CURRENCY_TAG}).Finally(ended).Subscribe(ReplaceCurrencies, failed));
        return;
    }
    // A subscription: its days left come with the profile.
    _handlers.Add(ServerRequest::ProfileGetInfo()
                      .Finally(ended)
                      .Subscribe(engine::WhileAlive(this,
                                                    [](CShop& me, const ProfileGetInfoResponse& profile) {
                                                        // Stored before the list is shown again, so the list
                                                        // is built with the new profile already in the
                                                        // cache.
                                                        ProfileService::Instance().ProfileCache = profile;
                                                        if (VShop* shop = me._shop.Get()) shop->ShowList(true);
                                                    }),
                                 failed));
}

void CShop::WatchAdsHandle(const SubclassAdsRewarded& adsRewarded) {
    // One video at a time: a new attempt ends the one before it.
    _videoAttempt = std::make_shared<VideoAttempt>();
    // Weak because the handlers below live in the attempt's own Following; a strong pointer in
    // them would keep the attempt, and its overlay, alive through itself.
    const std::weak_ptr<VideoAttempt> attempt = _videoAttempt;
    RewardedVideoService& videos = RewardedVideoService::Instance();
    const std::string itemId = adsRewarded.ItemId;
    // Each ending is for this attempt only: a later attempt has its own.
    const auto ending = [this, attempt](auto step) {
        return engine::WhileAlive(this, [attempt, step](CShop& me) {
            // If video A is replaced by video B, a late event reaching A's handler finds B in
            // _videoAttempt and stops, so it neither pays for nor ends B.
            if (attempt.lock() != me._videoAttempt) return;
            step(me);
        });
    };
    _videoAttempt->Following.Add(videos.OnReward().Add(ending([itemId](CShop& me) { me.AddRewardForVideoAd(itemId); })));
    _videoAttempt->Following.Add(videos.OnFailed().Add(ending([](CShop& me) { me.AdsRewardFailed(); })));
    // A skipped video earns nothing and ends the attempt like the others.
    _videoAttempt->Following.Add(videos.OnSkipped().Add(ending([](CShop& me) {
        me.EndVideoAttempt();
        me.UnlockAfterDelay();
    })));
    // Called last, with all three handlers attached, so a video that fails at once is still
    // noticed.
    videos.ShowAds();
}

void CShop::EndVideoAttempt() {
    // Kept until the end of the raise that ended it: the raise holds its own handlers.
    const std::shared_ptr<VideoAttempt> ended = std::move(_videoAttempt);
    // The member is empty after the move, so a repeated call ends here.
    if (!ended) return;
    ended->Following.Dispose();
    ended->Busy.Hide();
}

void CShop::AddRewardForVideoAd(const std::string& itemId) {
    // The overlay stays up until the reward's batch has ended.
    std::shared_ptr<VideoAttempt> attempt = std::move(_videoAttempt);
    // Dropped at once, so a skip or failure reported after the reward cannot end the attempt a
    // second time. The attempt itself lives on in the Finally handler below.
    if (attempt) attempt->Following.Dispose();
    MainServerService& server = MainServerService::Instance();
    const auto ignore = [](std::exception_ptr) {};
    server.BatchStart();
    // The claim's own answer is not used. The new balance comes from the currency request queued
    // after it in the same batch, so keep the two in this order.
    _handlers.Add(ServerRequest::ProfileShopAdsReward(itemId).Subscribe([](const BaseResponse&) {}, ignore));
    _handlers.Add(ServerRequest::ProfileItemsGet({CURRENCY_TAG}).Subscribe(ReplaceCurrencies, ignore));
    const auto ended = engine::WhileAlive(this, [](CShop& me) {
        AttributionService::Instance().SendEvent(REWARDED_FOR_AD_EVENT, std::nullopt);
        me.UnlockAfterDelay();
    });
    _handlers.Add(server.BatchEnd()
                      .Finally([attempt, ended] {
                          if (attempt) attempt->Busy.Hide();
                          ended();
                      })
                      .Subscribe([](const MainServerService::BatchRecords&) {},
                                 [](std::exception_ptr failure) { ServerRequestChain::ShowError(failure); }));
}

void CShop::AdsRewardFailed() {
    // Ended first, so the overlay is down before the warning appears.
    EndVideoAttempt();
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(WATCH_ADS_FAILED_KEY);
    UnlockAfterDelay();
}

// Each call starts its own timer and cancels none: two attempts ending half a second apart unlock
// the window at 1.0 and 1.5 seconds. Keeping the timers in _handlers stops them with the
// controller.
void CShop::UnlockAfterDelay() {
    _handlers.Add(rx::Timer(UNLOCK_DELAY, rx::TimeKind::Unscaled)
                      .Subscribe(engine::WhileAlive(this, [](CShop& me, std::int64_t) {
                          if (VShop* shop = me._shop.Get()) shop->OnBuyHandlingFinished();
                      })));
}

void CShop::Visit(engine::Visitor& visitor) {
    engine::MonoBehaviour::Visit(visitor);
    visitor.Reference("_shop", _shop);
    visitor.Reference("_prizeScenePresenter", _prizeScenePresenter);
    visitor.Reference("_chestScenePresenter", _chestScenePresenter);
    visitor.Reference("_petInfoWindow", _petInfoWindow);
}
