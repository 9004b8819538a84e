#pragma once

#include <string>

#include "engine/core/Transform.h"

class ItemDetailsPresenter;

// The item details popup of a canvas, as content lays it out: the header tile, the rows with
// their template row, the description block and the OK button with its label. Made under
// `canvas` under `name` and registered for that canvas; hidden until something is shown on it.
class ItemDetailsContent {
public:
    static constexpr const char* DEFAULT_NAME = "Item Details";

    static ItemDetailsPresenter* Build(engine::Transform* canvas, const std::string& name = DEFAULT_NAME);
};
