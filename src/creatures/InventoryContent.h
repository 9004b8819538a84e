#pragma once

#include "engine/core/Transform.h"

class InventoryPresenter;

// The beast cave's inventory window as scene content: "Inventory" with its window animation,
// the title, under "Window" the seven rarity toggles "Rarities" (in rarity order, all on), the
// five tag filters "Filters" in one group, the tile grid "Grid" with its group and one tile
// template, "NoSelected", the item details "Detail" (hidden until a tile is selected; its drop
// button goes to the map) and the close and help buttons. Each filter's and rarity toggle's
// change is bound to the window. Made inactive under the parent, as the window stack shows it.
class InventoryContent {
public:
    // Returns the window's controller, on the window's root object.
    static InventoryPresenter* Build(engine::Transform* parent);
};
