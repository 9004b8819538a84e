#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "net/api/SubclassAdsRewarded.h"
#include "net/api/SubclassProducts.h"
#include "net/api/SubclassShop.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "shop/ShopCategory.h"
#include "ui/text/VLocalizationText.h"

class VBuyChest;
class VBuyCreature;
class VBuyCrystalPack;
class VBuySubscribe;
class VShopGroup;
class VWatchAdsForReward;

// The market's window: a page of category groups, and for a chosen group one horizontal
// list of offer tiles. It sorts and pads the lists, locks a list's price buttons while a
// purchase runs and raises one event per kind of purchase; the shop controller buys and
// calls back. It follows the pending building deep link ("pets", "packs"). A window of the
// window manager that stays in its scene: shown and hidden, set up once when it first starts.
class VShop : public engine::MonoBehaviour {
public:
    static constexpr const char* DEEP_LINK_WARNING = "Not define ActionOpeningBuilding key: {0}";
    static constexpr const char* PETS_LINK = "pets";
    static constexpr const char* PACKS_LINK = "packs";
    // Every price button of every list is named so; the lock finds them by it.
    static constexpr const char* BUY_BUTTON_NAME = "TemplateButtonWithPrice";
    static constexpr const char* SOUND_WINDOW = "KestromAudio / Window";

    const rx::Event<ShopCategory, const SubclassShop&>& OnBuyItem() const { return _onBuyItem; }
    const rx::Event<const SubclassSubscriptions&>& OnInAppSubscribe() const { return _onInAppSubscribe; }
    const rx::Event<const SubclassCrystalPacks&>& OnInAppItem() const { return _onInAppItem; }
    const rx::Event<const SubclassAdsRewarded&>& OnWatchAds() const { return _onWatchAds; }

    void Init(std::vector<SubclassShop> shopItems, SubclassProducts products,
              std::vector<SubclassAdsRewarded> adsRewarded);
    void ShowGroup();
    void OnClickGroupHandler(ShopCategory group);
    void ShowList(bool stayScrollPos);
    void UpdateListShopItem(const SubclassShop& shopItem);
    void OnBuyHandlingFinished();
    void OnCloseButtonHandler();
    bool ActionOpeningBuilding();
    void ResetScrollRect();

    void BuyClickedHandle(engine::Component& tile);
    void CrystalPackClickedHandle(VBuyCrystalPack& tile);
    void SubscripeClickedHandle(VBuySubscribe& tile);
    void WatchAdsClickedHandle(VWatchAdsForReward& tile);
    void ItemClickedHandle(VBuyChest& tile);
    void InfoClickedHandle(VBuyCreature& tile);

    ShopCategory CurrentGroup() const { return _currentGroup; }
    // The current group's offers in shown order; none while the group page shows.
    const std::optional<std::vector<SubclassShop>>& ShopItems() const { return _shopItems; }
    const SubclassProducts& Products() const { return _products; }

    struct Parts {
        VLocalizationText* title = nullptr;
        engine::ScrollRect* groupsScroll = nullptr;
        engine::ScrollRect* listItemScroll = nullptr;
        engine::Image* closeButton = nullptr;
        std::shared_ptr<engine::Sprite> closeSprite;
        std::shared_ptr<engine::Sprite> backSprite;
        engine::Transform* contentPets = nullptr;
        engine::Transform* contentChests = nullptr;
        engine::Transform* contentPacks = nullptr;
        engine::Transform* contentPacksCrystals = nullptr;
        engine::Transform* contentPacksSubscribes = nullptr;
        engine::Transform* contentPacksAdsRewarded = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    std::vector<VShopGroup*> GroupTiles() const;
    void ShowOnly(engine::Transform* container);
    void SetCloseLook(bool back);
    void FillPacks();
    void FillCreatures();
    void FillChests();
    // Locks the shown price buttons of the pressed tile's list.
    void LockListOf(engine::Component& tile);
    void DeepLinkNextFrame();

    ShopCategory _currentGroup = ShopCategory::Creature;
    engine::Ref<VLocalizationText> _title;
    engine::Ref<engine::ScrollRect> _groupsScroll;
    engine::Ref<engine::ScrollRect> _listItemScroll;
    engine::Ref<engine::Image> _closeButton;
    std::shared_ptr<engine::Sprite> _closeSprite;
    std::shared_ptr<engine::Sprite> _backSprite;
    engine::Ref<engine::Transform> _contentPets;
    engine::Ref<engine::Transform> _contentChests;
    engine::Ref<engine::Transform> _contentPacks;
    engine::Ref<engine::Transform> _contentPacksCrystals;
    engine::Ref<engine::Transform> _contentPacksSubscribes;
    engine::Ref<engine::Transform> _contentPacksAdsRewarded;

    bool _initialized = false;
    std::vector<SubclassShop> _allShopItems;
    SubclassProducts _products;
    std::vector<SubclassAdsRewarded> _adsRewarded;
    std::optional<std::vector<SubclassShop>> _shopItems;
    rx::CompositeDisposable _subscribeButtons;
    std::vector<engine::Ref<engine::Button>> _buyButtonsToLock;

    rx::Event<ShopCategory, const SubclassShop&> _onBuyItem;
    rx::Event<const SubclassSubscriptions&> _onInAppSubscribe;
    rx::Event<const SubclassCrystalPacks&> _onInAppItem;
    rx::Event<const SubclassAdsRewarded&> _onWatchAds;
};
