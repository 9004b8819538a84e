#pragma once

#include <string>
#include <vector>

#include "net/api/SubclassConsumableItems.h"
#include "ui/items/IItemTile.h"

namespace engine {
class Transform;
}

// The characteristics an item's details list, in the order they are shown, each with its
// label key.
class ItemCharacteristics {
public:
    struct Row {
        std::string LabelKey;
        int Value = 0;

        bool operator==(const Row&) const = default;
    };

    // The characteristics whose value is above 0, in display order.
    static std::vector<Row> Positive(const SubclassConsumableItems& item);

    // Binds the rows to the container's children (child 0 the template, copies made as
    // needed, surplus children hidden): each row's tile shows the localized label as its
    // name and the value as a plain number. Returns the bound tiles in row order; a child
    // without a tile is an argument error.
    static std::vector<IItemTile*> Bind(engine::Transform& container, const std::vector<Row>& rows);
};
