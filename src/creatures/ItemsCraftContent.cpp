/*
 * Builds the craft window as a tree of scene objects in code. Each helper makes one object with
 * its children first, then adds the component that manages them and hands it the pointers through
 * Configure. Build puts the two panels and the close button under the window's content, and the
 * view and its controller on the root. Nothing is kept here between calls; the tree itself holds
 * the result.
 */
#include "creatures/ItemsCraftContent.h"

#include <string>

#include "creatures/CraftHistoryItem.h"
#include "creatures/CreaturesUi.h"
#include "creatures/ItemInfo.h"
#include "creatures/ItemsCraft.h"
#include "creatures/ItemsCraftPresenter.h"
#include "creatures/RecipeInfo.h"
#include "creatures/RecipeListItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

// A slot: its frame with the tap target and the mark, the tile inside it.
RecipeListItem* MakeSlot(const std::string& name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    GameObject* mark = SceneUi::Ui("CanCraft", object->transform());
    ListItemPresenter* tile = SceneUi::FullTile("Tile", object->transform());
    auto* slot = object->AddComponent<RecipeListItem>();
    slot->Configure(tile, button, mark);
    return slot;
}

// Makes the single entry of the history grid; nothing is returned because the recipe panel is
// given just the grid, not the entry.
void MakeBreadcrumbEntry(Transform* parent) {
    GameObject* object = SceneUi::Ui("Entry", parent);
    auto* toggle = object->AddComponent<engine::Toggle>();
    GameObject* arrow = SceneUi::Ui("Arrow", object->transform());
    arrow->AddComponent<engine::Image>();
    ListItemPresenter* tile = SceneUi::FullTile("Tile", object->transform());
    auto* entry = object->AddComponent<CraftHistoryItem>();
    entry->SetToggle(toggle);
    entry->Configure(tile, arrow);
}

ItemInfo* MakeItemPanel(Transform* window) {
    GameObject* panel = SceneUi::Ui("Left Side", window);
    ItemInfo::Parts item;
    item.FromItem = SceneUi::FullTile("FromItem", panel->transform());
    item.Description = SceneUi::UiWith<engine::RichText>("Description", panel->transform());
    GameObject* stats = SceneUi::Ui("Characteristics", panel->transform());
    // The row has to stay the first child of the grid, since ItemInfo describes child 0 as the row
    // template.
    SceneUi::FullTile("Row", stats->transform());
    item.Characteristics = stats->transform();
    Transform* buttons = SceneUi::Ui("Buttons", panel->transform())->transform();
    item.EquipButton = SceneUi::MakeButton("Equip Button", buttons);
    item.RecipeButton = SceneUi::MakeButton("Recipe Button", buttons);
    item.GetButton = SceneUi::MakeButton("Get Button", buttons);
    auto* info = panel->AddComponent<ItemInfo>();
    info->Configure(item);
    return info;
}

RecipeInfo* MakeRecipePanel(Transform* window, int spendSlots) {
    GameObject* panel = SceneUi::Ui("Right Side", window);
    Transform* side = panel->transform();
    RecipeInfo::Parts recipe;
    recipe.Name = SceneUi::MakeLabel(side);
    Transform* slots = SceneUi::Ui("Slots", side)->transform();
    // The default of 4 makes Slot0 to Slot3, stored in that order; a count of 0 or less makes
    // none.
    for (int i = 0; i < spendSlots; ++i)
        recipe.SpendSlots.push_back(MakeSlot("Slot" + std::to_string(i), slots));
    Transform* rewards = SceneUi::Ui("Rewards", side)->transform();
    // The returned slot isn't passed on: RecipeInfo receives the grid, and the tile can be reached
    // as its child.
    MakeSlot("Reward", rewards);
    recipe.RewardGrid = rewards;
    Transform* history = SceneUi::Ui("History", side)->transform();
    MakeBreadcrumbEntry(history);
    recipe.HistoryGrid = history;
    recipe.CraftButton = SceneUi::ColorButton("Craft Button", side);
    GameObject* price = SceneUi::Ui("Price", side);
    recipe.CraftPrice = price->AddComponent<VCurrencyItem>();
    // The amount is a text on a child object, while the image sits on the price object itself.
    recipe.CraftPrice->Configure(SceneUi::UiWith<engine::Text>("Count", price->transform()),
                                 price->AddComponent<engine::Image>());
    recipe.GetButton = SceneUi::MakeButton("Get Button", side);
    auto* info = panel->AddComponent<RecipeInfo>();
    info->Configure(recipe);
    return info;
}

}  // namespace

ItemsCraftPresenter* ItemsCraftContent::Build(Transform* parent, int spendSlots) {
    // The barrack keeps its one copy and shows it again for each slot.
    const SceneUi::Window made = SceneUi::ReusedWindow("Craft", parent);
    GameObject* root = made.Root;
    Transform* window = made.Content;
    ItemInfo* itemInfo = MakeItemPanel(window);
    RecipeInfo* recipeInfo = MakeRecipePanel(window, spendSlots);
    engine::Button* close = SceneUi::MakeButton("Close Button", window);
    // The view is added and configured before the controller, so both panels are already in place
    // when the controller is created on the same root.
    root->AddComponent<ItemsCraft>()->Configure(itemInfo, recipeInfo, close);
    return root->AddComponent<ItemsCraftPresenter>();
}
