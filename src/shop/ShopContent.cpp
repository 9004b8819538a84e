/*
 * Assembles the shop window as a tree of objects, from the root inwards, and hands VShop the parts
 * it has to reach in a single Configure call at the end. One scroll holds the group buttons, the
 * other the containers that ShopTilesContent fills with tiles. Clicks reach the window and its
 * groups through Refs that are tested first, so a handler that outlives its target does nothing.
 */
#include "shop/ShopContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "shop/ShopTilesContent.h"
#include "shop/VShop.h"
#include "shop/VShopGroup.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Both the width and the height of the sprites made here.
constexpr float ICON_SIZE = 64;

// A scroll view `name` with "View" and its content `contentName`; the content's transform.
engine::ScrollRect* MakeScroll(const char* name, const char* contentName, Transform* parent,
                               bool horizontal) {
    auto* scroll = SceneUi::UiWith<engine::ScrollRect>(name, parent);
    auto* view = SceneUi::Ui("View", scroll->transform())->GetComponent<engine::RectTransform>();
    auto* content = SceneUi::Ui(contentName, view->transform())->GetComponent<engine::RectTransform>();
    scroll->SetViewport(view);
    scroll->SetContent(content);
    // Exactly one axis scrolls: true gives a horizontal list, false a vertical one.
    scroll->SetHorizontal(horizontal);
    scroll->SetVertical(!horizontal);
    return scroll;
}

void MakeGroup(const char* name, ShopCategory category, Transform* content) {
    engine::Button* button = SceneUi::MakeButton(name, content);
    GameObject* object = button->gameObject();
    auto* group = object->AddComponent<VShopGroup>();
    auto* icon = SceneUi::UiWith<engine::Image>("Icon", object->transform());
    // The sprite's name is built from the server's text: Item gives "shop_group_item" and
    // CrystalPack "shop_group_crystal_pack". Changing that text therefore also changes which icon
    // is asked for.
    icon->SetSprite(engine::Sprite::Create("shop_group_" + ShopCategoryHelper::AsServerString(category),
                                           {ICON_SIZE, ICON_SIZE}));
    UIWithNotice* badge = SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", object->transform()));
    group->Configure(category, icon, badge);
    const engine::Ref<VShopGroup> bound(group);
    button->onClick().AddPersistentListener([bound] {
        if (bound) bound->ClickHandle();
    });
}

Transform* MakeContainer(const char* name, Transform* parent) {
    return SceneUi::Ui(name, parent)->transform();
}

}  // namespace

VShop* ShopContent::Build(Transform* windowsContainer) {
    GameObject* root = SceneUi::Ui(NAME, windowsContainer);
    // Made inactive first, so that every part wakes with its references set.
    root->SetActive(false);
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* window = root->AddComponent<VShop>();
    // Taken this early because the close button's handler below captures it.
    const engine::Ref<VShop> bound(window);
    SceneUi::UiWith<engine::Image>("Background", root->transform());
    // Two nested objects share the name "Window": the title and the close button hang on the outer
    // one, both scrolls on the inner one. A search by name alone cannot tell them apart.
    Transform* outer = SceneUi::Ui("Window", root->transform())->transform();
    Transform* inner = SceneUi::Ui("Window", outer)->transform();

    VShop::Parts parts;
    parts.title = SceneUi::MakeLabel(SceneUi::Ui("Title", outer)->transform());
    engine::Button* close = SceneUi::MakeButton("CloseButton", outer);
    close->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnCloseButtonHandler();
    });
    // The button's image goes to the window along with both sprites, so either face can be shown
    // on the same button.
    parts.closeButton = close->GetComponent<engine::Image>();
    parts.closeSprite = engine::Sprite::Create("button_close", {ICON_SIZE, ICON_SIZE});
    parts.backSprite = engine::Sprite::Create("button_back", {ICON_SIZE, ICON_SIZE});

    parts.groupsScroll = MakeScroll("ScrollGroups", "Content", inner, false);
    Transform* groups = parts.groupsScroll->content();
    // Three buttons stand for four categories: Subscriptions has none of its own, and its tiles
    // are placed under ContentPacks beside the crystals.
    MakeGroup("GroupItem", ShopCategory::Creature, groups);
    MakeGroup("GroupItem (1)", ShopCategory::Item, groups);
    MakeGroup("GroupItem (2)", ShopCategory::CrystalPack, groups);

    parts.listItemScroll = MakeScroll("Scroll", "Contents", inner, true);
    Transform* contents = parts.listItemScroll->content();
    parts.contentPets = MakeContainer("ContentPets", contents);
    ShopTilesContent::BuyCreature(parts.contentPets);
    parts.contentChests = MakeContainer("ContentChests", contents);
    ShopTilesContent::BuyChest(parts.contentChests);
    // Holds three containers instead of tiles of its own, so crystals, subscriptions and rewarded
    // videos can each be reached separately through parts.
    parts.contentPacks = MakeContainer("ContentPacks", contents);
    parts.contentPacksCrystals = MakeContainer("Crystals", parts.contentPacks);
    ShopTilesContent::BuyCrystalPack(parts.contentPacksCrystals);
    parts.contentPacksSubscribes = MakeContainer("Subscribes", parts.contentPacks);
    ShopTilesContent::BuySubscribe(parts.contentPacksSubscribes);
    parts.contentPacksAdsRewarded = MakeContainer("AdsRewarded", parts.contentPacks);
    ShopTilesContent::WatchAdsForReward(parts.contentPacksAdsRewarded);

    // Comes after the last container because parts is complete only now. The root is still
    // inactive when the window is returned, so showing it is left to the caller.
    window->Configure(parts);
    return window;
}
