/*
 * Drives the craft details panel on a scene built by hand: the test creates the objects the view
 * works with, passes them over in Parts, then binds first no recipe and then a real one. Icon
 * requests end in a map from image to name instead of loading anything. The inventory service is
 * the shared state, and the buy button has to follow it without a new Binding call.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemWorld.h"
#include "creatures/VCraftItemDetailsView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

using engine::GameObject;

class CraftItemDetailsViewTest : public engine::testing::EngineTest {};

TEST_F(CraftItemDetailsViewTest, ARecipeShowsItsProductAndCurrencyPriceAndTheBuyLookFollowsTheInventory) {
    std::map<engine::Image*, std::string> icons;
    InterfaceIcons::SetLoader([&](engine::Image* image, const std::string& name) { icons[image] = name; });
    ItemWorld world = StandardItems();
    // Gold is listed second on purpose: a view that took the first spend entry as its price would
    // show 2 ore instead of 300 gold.
    world.Recipe("r_fire", "scroll_fire", {{"ore", 2}, {"gold", 300}}, {"scroll"});
    world.Install();
    // 500 gold covers the 300 asked, while 1 ore of 2 falls short, so ore alone decides the buy
    // button's look.
    InventoryService::Instance().SetupItems({SubclassReward{500, "gold"}, SubclassReward{1, "ore"}});

    GameObject* root = GameObject::Create("Details");
    VCraftItemDetailsView::Parts parts;
    parts.description = GameObject::Create("Description", root->transform())->AddComponent<engine::Text>();
    GameObject* priceObject = GameObject::Create("Price", root->transform());
    parts.price = priceObject->AddComponent<VCurrencyItem>();
    parts.price->Configure(GameObject::Create("Count", priceObject->transform())->AddComponent<engine::Text>(),
                           priceObject->AddComponent<engine::Image>());
    parts.noSelection = GameObject::Create("None", root->transform());
    parts.selection = GameObject::Create("Selection", root->transform());
    GameObject* buy = GameObject::Create("Buy", root->transform());
    parts.buyButton = buy->AddComponent<VColorButton>();
    parts.buyButton->Configure(buy->AddComponent<engine::Button>(), buy->AddComponent<engine::Image>(), nullptr, {});
    GameObject* reward = GameObject::Create("Reward", root->transform());
    parts.rewardItem = reward->AddComponent<ListItemFull>();
    parts.rewardItem->SetIconImage(GameObject::Create("Icon", reward->transform())->AddComponent<engine::Image>());
    parts.rewardItem->SetCountText(GameObject::Create("Count", reward->transform())->AddComponent<engine::Text>());
    parts.rewardItem->SetNameText(GameObject::Create("Name", reward->transform())->AddComponent<engine::Text>());
    parts.spendItemsContainer = GameObject::Create("Spend", root->transform())->transform();
    parts.spendItemsHeader = GameObject::Create("SpendHeader", root->transform());
    auto* view = root->AddComponent<VCraftItemDetailsView>();
    // The parts go in before the first Binding, which switches and fills them.
    view->Configure(parts);
    const auto& items = WorldConfigCacheService::Instance().ConsumableItems();

    // Without a recipe the panel shows its empty state and hides the selection.
    view->Binding(nullptr, items);
    EXPECT_TRUE(parts.noSelection->activeSelf());
    EXPECT_FALSE(parts.selection->activeSelf());

    view->Binding(ItemWorld::Find("r_fire"), items);
    EXPECT_FALSE(parts.noSelection->activeSelf());
    EXPECT_TRUE(parts.selection->activeSelf());
    EXPECT_EQ(icons[parts.rewardItem->IconImage()], "item/scroll_fire");
    EXPECT_EQ(parts.rewardItem->CountText()->text(), "1");
    EXPECT_EQ(icons[parts.price->IconImage()], "item/gold") << "the currency entry, not the first";
    EXPECT_EQ(parts.price->CountText()->text(), "300");
    EXPECT_FALSE(parts.buyButton->InteractableVisually()) << "one ore short";
    // Brings ore from 1 to 2, just the amount asked. Binding is not called again, so the changed
    // look must come from the view listening to the inventory.
    InventoryService::Instance().AddRewardItem(SubclassReward{1, "ore"});
    EXPECT_TRUE(parts.buyButton->InteractableVisually());

    int tapped = -1;
    auto tap = view->OnClickSpendItem().Add([&](int index) { tapped = index; });
    // The handler reports the sibling index of the transform it gets, and any child will do, so
    // the header plays the tapped item. It was made eighth under the root, which gives index 7 as
    // long as nothing is reordered and cannot be mistaken for the initial -1.
    view->OnClickSpendItemHandler(parts.spendItemsHeader->transform());
    EXPECT_EQ(tapped, parts.spendItemsHeader->transform()->GetSiblingIndex());
    // The header has to go together with the container, or a title would stand over nothing.
    view->IsShowItemContainer(false);
    EXPECT_FALSE(parts.spendItemsContainer->gameObject()->activeSelf());
    EXPECT_FALSE(parts.spendItemsHeader->activeSelf());
    tap.Dispose();

    // Gone with its panel: a later inventory change reaches nothing.
    engine::Object::Destroy(root);
    // Takes the 2 ore down to 0. No check follows: the test passes when the notification runs
    // through without touching the destroyed view.
    InventoryService::Instance().SubSpendItem("ore", 2);
}

}  // namespace
