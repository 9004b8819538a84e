#pragma once

#include <string>

#include "net/api/SubclassChestDescription.h"
#include "net/api/SubclassConsumableItems.h"

namespace engine {
class Image;
class TextBase;
}  // namespace engine

// What the item details views need of an item tile: the list-item presenter and its views
// (icon and border; count; name and info). A tile component on the tile's object implements
// it; the views find it there. Counts are shown as plain numbers, chest entries compact.
class IItemTile {
public:
    virtual ~IItemTile() = default;

    // Icon "item/" + id, the rarity border, on a full tile the localized name and tag label.
    virtual void Setup(const SubclassConsumableItems& wcItem) = 0;
    // A chest entry, with its world-configuration item when there is one.
    virtual void Setup(const SubclassChestDescription& chestInside,
                       const SubclassConsumableItems* wcItem) = 0;

    // Loads the icon at that path (below the icons folder) into the icon image.
    virtual void SetIcon(const std::string& iconPath) = 0;
    // Do nothing on a tile without a name or count text.
    virtual void SetName(const std::string& name) = 0;
    virtual void SetCount(int count) = 0;

    // Null when the tile has no such part.
    virtual engine::Image* IconImage() const = 0;
    virtual engine::TextBase* CountText() const = 0;
    virtual engine::TextBase* InfoText() const = 0;
};
