#pragma once

#include "engine/core/Transform.h"

class ItemDetailsPresenter;

// The item details popup as scene content: "Item Details" with its window animation (kept
// when it closes), the header tile "Item" (icon in its frame, count, name, info), the rows
// "Rows" with one row tile, the description "Description" in its block and the OK button
// with its localized label. Made under the canvas it serves; it registers and hides itself.
class ItemDetailsContent {
public:
    static ItemDetailsPresenter* Build(engine::Transform* canvas);
};
