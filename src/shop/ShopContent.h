#pragma once

#include "engine/core/Transform.h"

class VShop;

// The shop window as scene content, laid out on the paths the tutorials look up: "Shop"
// with its open and close animation; in "Window/Window" the group page "ScrollGroups" with
// the group tiles under "View/Content" ("GroupItem" the creatures, "GroupItem (1)" the
// chests, "GroupItem (2)" the crystal packs) and the list page "Scroll" with its containers
// under "View/Contents": "ContentPets" (template "BuyCreature"), "ContentChests" (template
// "BuyChest") and "ContentPacks" with "Crystals", "Subscribes" and "AdsRewarded"; the title
// and the close button with its close and back looks. Made inactive under the windows
// container, where it stays: the window manager shows and hides it.
class ShopContent {
public:
    static constexpr const char* NAME = "Shop";

    static VShop* Build(engine::Transform* windowsContainer);
};
