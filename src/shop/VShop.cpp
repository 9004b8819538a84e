/*
 * Drives the shop window between its group page and one list of offers. Start loads the models
 * through Init; a group press or a deep link picks the category, and ShowList binds the matching
 * models to tiles. A tile's place among its siblings is the index of its model, so a press is
 * resolved through the same vector that was bound. A purchase press locks the list's price buttons
 * and raises an event; they stay locked until OnBuyHandlingFinished is called. Whether
 * `_shopItems` holds a value tells a shown list from the group page.
 */
#include "shop/VShop.h"

#include <algorithm>
#include <utility>

#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "rx/Rx.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/ShopOffers.h"
#include "shop/VBuyChest.h"
#include "shop/VBuyCreature.h"
#include "shop/VBuyCrystalPack.h"
#include "shop/VBuySubscribe.h"
#include "shop/VShopGroup.h"
#include "shop/VWatchAdsForReward.h"
#include "town/BuildingsService.h"
#include "town/ShopNotificationService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using Binder = CollectionInstantiator<>;

void SetActive(engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

// Ownership goes by the creature the offer sells, while notices and updates go by the offer's own
// id.
bool IsOwned(const SubclassShop& offer) {
    return CreaturesCacheService::Instance().CreaturesCache.ContainsKey(offer.ItemId);
}

NotificationState ChestNotice(const SubclassShop& offer) {
    return ShopNotificationService::Instance().GetAssessmentForChest(std::to_string(offer.Id));
}

// The end of a running subscription in seconds since 1970 UTC; 0 for none.
double SubscriptionEnd(const SubclassSubscriptions& subscription) {
    const auto& profile = ProfileService::Instance().ProfileCache;
    // Without a loaded profile a subscription counts as not running.
    if (!profile) return 0;
    const auto found = profile->SubscriptionStatus.find(subscription.Id);
    return found == profile->SubscriptionStatus.end() ? 0 : static_cast<double>(found->second);
}

// The model bound to the child at `index`; null when the list holds none there.
template <class T>
const T* At(const std::vector<T>& models, int index) {
    // With 3 models, places 0 to 2 give a pointer, while -1 and 3 give null. The pointer is into
    // the vector and dies when that vector is reassigned.
    if (index < 0 || static_cast<std::size_t>(index) >= models.size()) return nullptr;
    return &models[static_cast<std::size_t>(index)];
}

// Holds only while the tiles stay in the order they were bound in; moving one among its siblings
// would pair it with another tile's model.
int PlaceOf(const engine::Component& tile) {
    return tile.transform()->GetSiblingIndex();
}

template <class T>
T* TileAt(engine::Transform* container, int index) {
    if (!container || index < 0 || index >= container->childCount()) return nullptr;
    return container->GetChild(index)->GetComponent<T>();
}

}  // namespace

// Wires the window from code with the parts that Visit names. A component left null is passed over
// by the methods that use it.
void VShop::Configure(const Parts& parts) {
    _title = parts.title;
    _groupsScroll = parts.groupsScroll;
    _listItemScroll = parts.listItemScroll;
    _closeButton = parts.closeButton;
    _closeSprite = parts.closeSprite;
    _backSprite = parts.backSprite;
    _contentPets = parts.contentPets;
    _contentChests = parts.contentChests;
    _contentPacks = parts.contentPacks;
    _contentPacksCrystals = parts.contentPacksCrystals;
    _contentPacksSubscribes = parts.contentPacksSubscribes;
    _contentPacksAdsRewarded = parts.contentPacksAdsRewarded;
}

void VShop::OnEnable() {
    InterfaceSound::Play(SOUND_WINDOW);
    ShowGroup();
    // The first showing comes before the first start: there Init follows the deep link.
    if (_initialized) DeepLinkNextFrame();
}

void VShop::Start() {
    const WorldConfigCacheService& config = WorldConfigCacheService::Instance();
    // Offers and products go through ShopOffers::Known first; the rewarded ads are taken as
    // configured.
    Init(ShopOffers::Known(config.Cache().Shop, config), ShopOffers::Known(config.Cache().Products, config),
         config.Cache().AdsRewarded);
}

// May run again with fresh models: it replaces all three lists and returns to the group page, but
// subscribes to the group tiles only the first time.
void VShop::Init(std::vector<SubclassShop> shopItems, SubclassProducts products,
                 std::vector<SubclassAdsRewarded> adsRewarded) {
    // The title keeps its present text when the market building is not found or its entry is null.
    if (const BuildingsService::Building* market =
            BuildingsService::Instance().Buildings().Find(BuildingsService::MARKET_ID);
        market && *market && _title)
        _title->SetKeyLocalization((*market)->Name.Value());
    _allShopItems = std::move(shopItems);
    _products = std::move(products);
    _adsRewarded = std::move(adsRewarded);
    // A second subscription would make one press on a group run the handler twice. The tiles must
    // therefore exist by the first Init, since one added later gets no handler.
    if (!_initialized) {
        for (VShopGroup* group : GroupTiles())
            rx::AddTo(group->OnClicked().Add(engine::WhileAlive(
                          this, [](VShop& me, ShopCategory category) { me.OnClickGroupHandler(category); })),
                      *this);
    }
    // From now on OnEnable schedules the deep link by itself.
    _initialized = true;
    ShowGroup();
    DeepLinkNextFrame();
}

// Waiting a frame lets the current showing finish before a list replaces it. The subscription is
// tied to the window, and WhileAlive drops the call if the window is gone by then.
void VShop::DeepLinkNextFrame() {
    rx::NextFrame()
        .Subscribe(engine::WhileAlive(this, [](VShop& me, rx::Unit) { me.ActionOpeningBuilding(); }))
        .AddTo(*this);
}

std::vector<VShopGroup*> VShop::GroupTiles() const {
    std::vector<VShopGroup*> groups;
    if (!_groupsScroll || !_groupsScroll->content()) return groups;
    engine::Transform* content = _groupsScroll->content();
    // Children without a VShopGroup are left out, so an index in the result need not be the
    // child's index.
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* group = content->GetChild(i)->GetComponent<VShopGroup>()) groups.push_back(group);
    return groups;
}

void VShop::ShowGroup() {
    SetActive(_listItemScroll.Get(), false);
    // A pending deep link shows its list a frame later; the group page would only flash.
    if (BuildingsService::Instance().ActionOpeningBuilding.empty()) SetActive(_groupsScroll.Get(), true);
    const ShopNotificationService& notices = ShopNotificationService::Instance();
    for (VShopGroup* group : GroupTiles()) {
        switch (group->Category()) {
            case ShopCategory::Creature:
                group->SetNotice(notices.GetAssessmentForCreatures());
                break;
            case ShopCategory::Item:
                group->SetNotice(notices.GetAssessmentForChests());
                break;
            default:
                group->SetNotice(NotificationState::Nothing);
        }
    }
    // An empty value marks the group page: the close button then closes the window instead of
    // going back.
    _shopItems.reset();
    // Every showing starts on the group page, also after a close from a list (the back key).
    SetCloseLook(false);
    ResetScrollRect();
}

// Also the route a deep link takes, so both ways in set the category, the filtered offers and the
// back look alike.
void VShop::OnClickGroupHandler(ShopCategory group) {
    _currentGroup = group;
    _shopItems = ShopOffers::OfGroup(_allShopItems, group);
    ShowList(false);
    SetCloseLook(true);
}

// Draws the list of `_currentGroup`. Calling it again redraws the same offers; pass true to keep
// the player's scroll position.
void VShop::ShowList(bool stayScrollPos) {
    SetActive(_groupsScroll.Get(), false);
    SetActive(_listItemScroll.Get(), true);
    // The handlers of the last drawing go before the Fill methods add new ones; a tile kept from
    // that drawing would otherwise answer one press twice.
    _subscribeButtons.Clear();
    // Needed when the call comes from the group page, where ShowGroup has dropped the offers. The
    // Fill methods for creatures and chests dereference the value unchecked.
    if (!_shopItems) _shopItems = ShopOffers::OfGroup(_allShopItems, _currentGroup);
    switch (_currentGroup) {
        case ShopCategory::CrystalPack:
            FillPacks();
            break;
        case ShopCategory::Creature:
            FillCreatures();
            break;
        // Chests are also the fallback for a category without a case of its own.
        default:
            FillChests();
    }
    if (!stayScrollPos) ResetScrollRect();
}

// Fills three sections of one page, from `_adsRewarded` and `_products` rather than `_shopItems`.
// Each section numbers its tiles from 0, so each has its own click handler reading its own vector.
void VShop::FillPacks() {
    if (_contentPacksAdsRewarded)
        Binder::Update<VWatchAdsForReward>(
            *_contentPacksAdsRewarded, _adsRewarded,
            [this](VWatchAdsForReward* tile, const SubclassAdsRewarded& offer) {
                tile->Setup(offer);
                _subscribeButtons.Add(tile->OnWatchClicked.Add(engine::WhileAlive(
                    this,
                    [](VShop& me, VWatchAdsForReward& pressed) { me.WatchAdsClickedHandle(pressed); })));
            });
    // Sorted in place and before the binding, because CrystalPackClickedHandle looks up the tile's
    // place in this same vector. If a sorted copy were bound instead, a press could buy another
    // pack than the one shown.
    ShopOffers::SortCrystalPacks(_products.CrystalPacks, &ShopOffers::StoreMetaData);
    if (_contentPacksCrystals)
        Binder::Update<VBuyCrystalPack>(*_contentPacksCrystals, _products.CrystalPacks,
                                        [this](VBuyCrystalPack* tile, const SubclassCrystalPacks& pack) {
                                            tile->Setup(pack, ShopOffers::StoreMetaData(pack.ProductsId.Id));
                                            _subscribeButtons.Add(tile->OnBuyClicked.Add(engine::WhileAlive(
                                                this, [](VShop& me, VBuyCrystalPack& pressed) {
                                                    me.CrystalPackClickedHandle(pressed);
                                                })));
                                        });
    if (_contentPacksSubscribes)
        Binder::Update<VBuySubscribe>(
            *_contentPacksSubscribes, _products.Subscriptions,
            [this](VBuySubscribe* tile, const SubclassSubscriptions& subscription) {
                // An end of 0 tells the tile that no subscription is running.
                tile->Setup(subscription, SubscriptionEnd(subscription),
                            ShopOffers::StoreMetaData(subscription.ProductsId.Id));
                _subscribeButtons.Add(tile->OnBuyClicked.Add(engine::WhileAlive(
                    this, [](VShop& me, VBuySubscribe& pressed) { me.SubscripeClickedHandle(pressed); })));
            });
    ShowOnly(_contentPacks.Get());
}

void VShop::FillCreatures() {
    // Sorts the stored offers themselves, so a press and UpdateListShopItem find them in the order
    // shown.
    ShopOffers::SortCreatures(*_shopItems);
    if (_contentPets)
        Binder::Update<VBuyCreature>(
            *_contentPets, *_shopItems, [this](VBuyCreature* tile, const SubclassShop& offer) {
                tile->Setup(offer, IsOwned(offer));
                _subscribeButtons.Add(tile->OnBuyClicked.Add(engine::WhileAlive(
                    this, [](VShop& me, VBuyCreature& pressed) { me.BuyClickedHandle(pressed); })));
                _subscribeButtons.Add(tile->OnInfoClicked.Add(engine::WhileAlive(
                    this, [](VShop& me, VBuyCreature& pressed) { me.InfoClickedHandle(pressed); })));
            });
    ShowOnly(_contentPets.Get());
    ShopNotificationService::Instance().SeeCreatureInShop();
}

void VShop::FillChests() {
    if (_contentChests)
        Binder::Update<VBuyChest>(
            *_contentChests, ShopOffers::PadChests(*_shopItems),
            [this](VBuyChest* tile, const std::optional<SubclassShop>& offer) {
                // A padding place passes no offer and no notice. A tile whose Setup returns false
                // gets no handlers.
                if (!tile->Setup(offer, offer ? ChestNotice(*offer) : NotificationState::Nothing)) return;
                _subscribeButtons.Add(tile->OnBuyClicked.Add(engine::WhileAlive(
                    this, [](VShop& me, VBuyChest& pressed) { me.BuyClickedHandle(pressed); })));
                _subscribeButtons.Add(tile->OnClicked.Add(engine::WhileAlive(
                    this, [](VShop& me, VBuyChest& pressed) { me.ItemClickedHandle(pressed); })));
            });
    ShowOnly(_contentChests.Get());
    // Comes after the binding, which has read each chest's notice; reporting the chests as seen
    // any earlier could change what the tiles show.
    ShopNotificationService::Instance().SeeChestsInShop();
}

// Shows one of the three pages and hides the others. With a null container all the pages that
// exist are hidden.
void VShop::ShowOnly(engine::Transform* container) {
    for (engine::Transform* content : {_contentPets.Get(), _contentChests.Get(), _contentPacks.Get()})
        SetActive(content, content == container);
}

void VShop::SetCloseLook(bool back) {
    if (_closeButton) _closeButton->SetSprite(back ? _backSprite : _closeSprite);
}

void VShop::ResetScrollRect() {
    if (!_listItemScroll) return;
    // Movement left over from a swipe would carry the list away from the start again.
    _listItemScroll->StopMovement();
    _listItemScroll->SetHorizontalNormalizedPosition(0);
}

// Redraws one tile in place, leaving the handlers, the other tiles and the scroll position alone.
// An offer that is third in `_shopItems` has index 2 and is drawn by child 2 of its container. It
// does nothing on the group page or when the offer is not in the shown group.
void VShop::UpdateListShopItem(const SubclassShop& shopItem) {
    if (!_shopItems) return;
    const auto found = std::find_if(_shopItems->begin(), _shopItems->end(),
                                    [&](const SubclassShop& offer) { return offer.Id == shopItem.Id; });
    if (found == _shopItems->end()) return;
    const int index = static_cast<int>(found - _shopItems->begin());
    // Crystal packs have no branch, since their page is not built from `_shopItems`.
    if (_currentGroup == ShopCategory::Item) {
        if (auto* tile = TileAt<VBuyChest>(_contentChests.Get(), index))
            tile->Setup(shopItem, ChestNotice(shopItem));
    } else if (_currentGroup == ShopCategory::Creature) {
        if (auto* tile = TileAt<VBuyCreature>(_contentPets.Get(), index))
            tile->Setup(shopItem, IsOwned(shopItem));
    }
}

// Works on the pressed tile's parent, so on the packs page only the section of the pressed tile is
// locked.
void VShop::LockListOf(engine::Component& tile) {
    engine::Transform* list = tile.transform()->parent();
    if (!list) return;
    for (engine::Button* button : list->gameObject()->GetComponentsInChildren<engine::Button>()) {
        // Buttons already disabled are not recorded, so unlocking cannot enable one that was off
        // for another reason. With five price buttons, one of them off, four are locked and the
        // same four come back.
        if (button->gameObject()->name() != BUY_BUTTON_NAME || !button->interactable()) continue;
        _buyButtonsToLock.emplace_back(button);
        button->SetInteractable(false);
    }
}

// Must be called when a purchase ends, whether it succeeded or not, or the buttons stay disabled.
// A call with nothing locked does nothing.
void VShop::OnBuyHandlingFinished() {
    // The member is emptied before the loop, so a lock taken meanwhile starts a new record.
    std::vector<engine::Ref<engine::Button>> locked = std::exchange(_buyButtonsToLock, {});
    for (const engine::Ref<engine::Button>& button : locked)
        if (button) button->SetInteractable(true);
}

// Each press takes a copy of its model first (a handler may redraw the list); a place the
// list holds no model for locks nothing, since no purchase would end to unlock it.
void VShop::BuyClickedHandle(engine::Component& tile) {
    // Serves creatures and chests alike, as both lists are drawn from `_shopItems`.
    const SubclassShop* offer = _shopItems ? At(*_shopItems, PlaceOf(tile)) : nullptr;
    if (!offer) return;
    const SubclassShop chosen = *offer;
    // Locking comes before the event: a handler that finishes at once calls OnBuyHandlingFinished,
    // which must find the buttons recorded. Locked afterwards, they would stay disabled.
    LockListOf(tile);
    _onBuyItem.Raise(_currentGroup, chosen);
}

void VShop::CrystalPackClickedHandle(VBuyCrystalPack& tile) {
    const SubclassCrystalPacks* pack = At(_products.CrystalPacks, PlaceOf(tile));
    if (!pack) return;
    const SubclassCrystalPacks chosen = *pack;
    LockListOf(tile);
    _onInAppItem.Raise(chosen);
}

void VShop::SubscripeClickedHandle(VBuySubscribe& tile) {
    const SubclassSubscriptions* subscription = At(_products.Subscriptions, PlaceOf(tile));
    if (!subscription) return;
    const SubclassSubscriptions chosen = *subscription;
    LockListOf(tile);
    _onInAppSubscribe.Raise(chosen);
}

void VShop::WatchAdsClickedHandle(VWatchAdsForReward& tile) {
    // The model comes from the window's own vector by place, not from the tile's stored item.
    const SubclassAdsRewarded* offer = At(_adsRewarded, PlaceOf(tile));
    if (!offer) return;
    const SubclassAdsRewarded chosen = *offer;
    LockListOf(tile);
    _onWatchAds.Raise(chosen);
}

// Opens the chest's details without buying, so it neither locks buttons nor copies the offer. With
// no popup found for the canvas the press has no effect.
void VShop::ItemClickedHandle(VBuyChest& tile) {
    if (!_shopItems) return;
    const SubclassShop* offer = At(*_shopItems, PlaceOf(tile));
    if (!offer) return;
    if (ItemDetailsPresenter* popup =
            ItemDetailsPresenter::GetPresenterByCanvas(GetComponentInParent<engine::Canvas>(true)))
        popup->SetChestId(offer->ItemId);
}

void VShop::InfoClickedHandle(VBuyCreature&) {}

// One button serves as back and as close: from a list it returns to the group page, and from there
// it starts the closing animation.
void VShop::OnCloseButtonHandler() {
    if (_shopItems) {
        ShowGroup();
        return;
    }
    if (auto* animation = GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

// Returns true when a link was pending, even one it does not know, and false when there was none.
// The link is used up either way.
bool VShop::ActionOpeningBuilding() {
    BuildingsService& buildings = BuildingsService::Instance();
    // Taken before acting on it, so whatever the list's set-up writes stays pending.
    const std::string link = std::exchange(buildings.ActionOpeningBuilding, std::string());
    if (link.empty()) return false;
    if (link == PETS_LINK) {
        OnClickGroupHandler(ShopCategory::Creature);
    } else if (link == PACKS_LINK) {
        OnClickGroupHandler(ShopCategory::CrystalPack);
    } else {
        engine::Debug::LogWarning(CompositeFormat::Format(DEEP_LINK_WARNING, {link}));
        // The showing left the page as it was for the link; without a list it would stay blank.
        if (!_shopItems) SetActive(_groupsScroll.Get(), true);
    }
    return true;
}

// The models, subscriptions and locked buttons are not visited, as they are built again at run
// time.
void VShop::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_currentGroup", _currentGroup);
    visitor.Reference("_title", _title);
    visitor.Reference("_groupsScroll", _groupsScroll);
    visitor.Reference("_listItemScroll", _listItemScroll);
    visitor.Reference("_closeButton", _closeButton);
    visitor.Field("_closeSprite", _closeSprite);
    visitor.Field("_backSprite", _backSprite);
    visitor.Reference("_contentPets", _contentPets);
    visitor.Reference("_contentChests", _contentChests);
    visitor.Reference("_contentPacks", _contentPacks);
    visitor.Reference("_contentPacksCrystals", _contentPacksCrystals);
    visitor.Reference("_contentPacksSubscribes", _contentPacksSubscribes);
    visitor.Reference("_contentPacksAdsRewarded", _contentPacksAdsRewarded);
}
