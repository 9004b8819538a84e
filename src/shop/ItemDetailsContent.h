#pragma once

#include "engine/core/Transform.h"

class ItemDetailsPresenter;

// The item details popup of a canvas, as content lays it out: the header tile, the rows with
// their template row, the description block and the OK button with its label. Made under
// `canvas` and registered for it; hidden until something is shown on it.
class ItemDetailsContent {
public:
    static ItemDetailsPresenter* Build(engine::Transform* canvas);
};
