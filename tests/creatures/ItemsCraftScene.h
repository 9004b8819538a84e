/*
 * Gives tests short ways to read and press the parts of the item window. Window stores just the
 * root object and looks the components up again on each call, so it follows panels whose lists
 * change between two reads. Root has to be set first, since the methods use it unchecked. Hidden
 * parts are recognised by their active flag, and presses go through the button's click event into
 * the window's own handlers.
 */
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
#include "engine/ui/Text.h"
#include "ui/items/ListItemFull.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/widgets/VColorButton.h"

// The grade-slot item window as its content builds it (ItemsCraftContent), read through its
// views.
namespace items_craft_scene {

using engine::GameObject;

// Reads the parts of one window (the template or a copy of it).
struct Window {
    GameObject* Root = nullptr;

    ItemsCraftPresenter* Presenter() const { return Root->GetComponent<ItemsCraftPresenter>(); }
    ItemsCraft* View() const { return Root->GetComponent<ItemsCraft>(); }
    ItemInfo* Info() const { return View()->ItemInfoView(); }
    RecipeInfo* Recipe() const { return View()->RecipeInfoView(); }
    // The index is passed on unchecked, so it must stay below the number of spend slots the window
    // was built with.
    RecipeListItem* Slot(int i) const { return Recipe()->SpendSlots()[static_cast<std::size_t>(i)]; }
    // Looks at the part's own flag and not at its parents, so a part inside a hidden panel can
    // still count as shown. A null part counts as hidden.
    bool Shown(engine::Component* part) const { return part && part->gameObject()->activeSelf(); }
    bool TileShown(int slot) const { return Slot(slot)->Tile()->gameObject()->activeSelf(); }
    std::string Count(RecipeListItem* slot) const { return slot->Tile()->CountText()->text(); }
    std::string TileName(ListItemPresenter* tile) const { return tile->ViewFull()->NameText()->text(); }
    // The breadcrumb's shown entries.
    std::vector<CraftHistoryItem*> Breadcrumb() const {
        // Inactive children are skipped, so the result can be shorter than the grid; its order is
        // the order of the children.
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
    // Raises the event directly and not through pointer input, so a test that cares whether the
    // button is shown has to check that itself.
    void Click(engine::Button* button) const { button->onClick().Invoke(); }
    void Craft() const { Click(Recipe()->CraftButton()->Button()); }
};

}  // namespace items_craft_scene
