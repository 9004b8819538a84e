#pragma once

#include "engine/core/Transform.h"

class ItemsCraftPresenter;

// The grade-slot item window's template as scene content, the one the barrack copies: "Craft"
// with its window animation, the item panel "Window/Left Side" (a full tile, the description,
// a one-row stats grid and the buttons "Buttons/Equip Button", "Buttons/Recipe Button" and
// "Buttons/Get Button"), the recipe panel "Window/Right Side" (the ingredient slots, one product
// tile, one breadcrumb entry, the craft button with its price, the get button) and the close
// button. Made inactive under the parent.
class ItemsCraftContent {
public:
    // The ingredient slots the recipe panel holds.
    static constexpr int SPEND_SLOTS = 4;

    // Returns the window's controller, on the template's root. `spendSlots`: a scene with fewer
    // slots (the panel shows what fits).
    static ItemsCraftPresenter* Build(engine::Transform* parent, int spendSlots = SPEND_SLOTS);
};
