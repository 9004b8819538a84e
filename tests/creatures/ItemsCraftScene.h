#pragma once

#include <string>
#include <vector>

#include "creatures/CraftHistoryItem.h"
#include "creatures/ItemInfo.h"
#include "creatures/ItemsCraft.h"
#include "creatures/ItemsCraftPresenter.h"
#include "creatures/RecipeInfo.h"
#include "creatures/RecipeListItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/items/ListItemFull.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/VWindowAnimation.h"

// The grade-slot item window as its template holds it: the item panel (a full tile, the
// description, a one-row stats grid, three buttons), the recipe panel (four slots, one
// product tile, one breadcrumb entry, the craft button with its price, the get button) and the
// close button. Inactive, as a template is.
namespace items_craft_scene {

using engine::GameObject;

template <class T>
T* Add(const std::string& name, engine::Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

// A tile with icon, border, count, name and tag texts, filled through its presenter.
inline ListItemPresenter* MakeTile(GameObject* object) {
    auto* full = object->AddComponent<ListItemFull>();
    full->SetIconImage(Add<engine::Image>("Icon", object->transform()));
    full->SetBorderImage(Add<engine::Image>("Border", object->transform()));
    full->SetCountText(Add<engine::Text>("Count", object->transform()));
    full->SetNameText(Add<engine::Text>("Name", object->transform()));
    full->SetInfoText(Add<engine::Text>("Info", object->transform()));
    return object->AddComponent<ListItemPresenter>();
}

// A slot: its frame with the tap target and the mark, the tile inside it.
inline RecipeListItem* MakeSlot(const std::string& name, engine::Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* button = object->AddComponent<engine::Button>();
    GameObject* mark = GameObject::Create("CanCraft", object->transform());
    ListItemPresenter* tile = MakeTile(GameObject::Create("Tile", object->transform()));
    auto* slot = object->AddComponent<RecipeListItem>();
    slot->Configure(tile, button, mark);
    return slot;
}

inline CraftHistoryItem* MakeEntry(engine::Transform* parent) {
    GameObject* object = GameObject::Create("Entry", parent);
    auto* toggle = object->AddComponent<engine::Toggle>();
    GameObject* arrow = GameObject::Create("Arrow", object->transform());
    ListItemPresenter* tile = MakeTile(GameObject::Create("Tile", object->transform()));
    auto* entry = object->AddComponent<CraftHistoryItem>();
    entry->SetToggle(toggle);
    entry->Configure(tile, arrow);
    return entry;
}

inline VColorButton* MakeColorButton(const std::string& name, engine::Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* button = object->AddComponent<VColorButton>();
    button->Configure(object->AddComponent<engine::Button>(), object->AddComponent<engine::Image>(), nullptr,
                      {});
    return button;
}

inline GameObject* MakeTemplate(int spendSlots = 4) {
    GameObject* root = GameObject::Create("ItemsCraft");
    root->SetActive(false);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;

    GameObject* itemPanel = GameObject::Create("ItemInfo", root->transform());
    ItemInfo::Parts item;
    item.FromItem = MakeTile(GameObject::Create("FromItem", itemPanel->transform()));
    item.Description = Add<engine::RichText>("Description", itemPanel->transform());
    GameObject* stats = GameObject::Create("Characteristics", itemPanel->transform());
    MakeTile(GameObject::Create("Row", stats->transform()));
    item.Characteristics = stats->transform();
    item.EquipButton = Add<engine::Button>("Equip", itemPanel->transform());
    item.RecipeButton = Add<engine::Button>("Recipe", itemPanel->transform());
    item.GetButton = Add<engine::Button>("Get", itemPanel->transform());
    auto* itemInfo = itemPanel->AddComponent<ItemInfo>();
    itemInfo->Configure(item);

    GameObject* recipePanel = GameObject::Create("RecipeInfo", root->transform());
    RecipeInfo::Parts recipe;
    recipe.Name = Add<VLocalizationText>("Name", recipePanel->transform());
    recipe.Name->SetTextObject(recipe.Name->gameObject()->AddComponent<engine::Text>());
    GameObject* slots = GameObject::Create("Slots", recipePanel->transform());
    for (int i = 0; i < spendSlots; ++i)
        recipe.SpendSlots.push_back(MakeSlot("Slot" + std::to_string(i), slots->transform()));
    GameObject* rewards = GameObject::Create("Rewards", recipePanel->transform());
    MakeSlot("Reward", rewards->transform());
    recipe.RewardGrid = rewards->transform();
    GameObject* history = GameObject::Create("History", recipePanel->transform());
    MakeEntry(history->transform());
    recipe.HistoryGrid = history->transform();
    recipe.CraftButton = MakeColorButton("Craft", recipePanel->transform());
    GameObject* price = GameObject::Create("Price", recipePanel->transform());
    recipe.CraftPrice = price->AddComponent<VCurrencyItem>();
    recipe.CraftPrice->Configure(Add<engine::Text>("Count", price->transform()),
                                 price->AddComponent<engine::Image>());
    recipe.GetButton = Add<engine::Button>("Get", recipePanel->transform());
    auto* recipeInfo = recipePanel->AddComponent<RecipeInfo>();
    recipeInfo->Configure(recipe);

    auto* close = Add<engine::Button>("Close", root->transform());
    root->AddComponent<ItemsCraft>()->Configure(itemInfo, recipeInfo, close);
    root->AddComponent<ItemsCraftPresenter>();
    return root;
}

// Reads the parts of one window (the template or a copy of it).
struct Window {
    GameObject* Root = nullptr;

    ItemsCraftPresenter* Presenter() const { return Root->GetComponent<ItemsCraftPresenter>(); }
    ItemsCraft* View() const { return Root->GetComponent<ItemsCraft>(); }
    ItemInfo* Info() const { return View()->ItemInfoView(); }
    RecipeInfo* Recipe() const { return View()->RecipeInfoView(); }
    RecipeListItem* Slot(int i) const { return Recipe()->SpendSlots()[static_cast<std::size_t>(i)]; }
    bool Shown(engine::Component* part) const { return part && part->gameObject()->activeSelf(); }
    bool TileShown(int slot) const { return Slot(slot)->Tile()->gameObject()->activeSelf(); }
    std::string Count(RecipeListItem* slot) const { return slot->Tile()->CountText()->text(); }
    std::string TileName(ListItemPresenter* tile) const { return tile->ViewFull()->NameText()->text(); }
    // The breadcrumb's shown entries.
    std::vector<CraftHistoryItem*> Breadcrumb() const {
        std::vector<CraftHistoryItem*> entries;
        engine::Transform* grid = Recipe()->HistoryGrid();
        for (int i = 0; i < grid->childCount(); ++i)
            if (grid->GetChild(i)->gameObject()->activeSelf())
                entries.push_back(grid->GetChild(i)->GetComponent<CraftHistoryItem>());
        return entries;
    }
    std::vector<RecipeListItem*> Rewards() const {
        std::vector<RecipeListItem*> tiles;
        engine::Transform* grid = Recipe()->RewardGrid();
        for (int i = 0; i < grid->childCount(); ++i)
            if (grid->GetChild(i)->gameObject()->activeSelf())
                tiles.push_back(grid->GetChild(i)->GetComponent<RecipeListItem>());
        return tiles;
    }
    void Click(engine::Button* button) const { button->onClick().Invoke(); }
    void Craft() const { Click(Recipe()->CraftButton()->Button()); }
};

}  // namespace items_craft_scene
