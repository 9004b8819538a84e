#pragma once

#include "engine/core/Transform.h"

class CraftPresenter;

// The magic tower's scroll crafting window as scene content: "Magic Tower" with its window
// animation, the title, the tag filters (all first, then the scroll elements) in one group, the
// only-craftable toggle, the list "Window/Scroll/Content" with one element template, the close
// and help buttons and the craft effect's template. The filters, the toggle and the help button
// are bound to the window. Made inactive under the parent, as the window stack shows it.
class CraftContent {
public:
    // Returns the window's controller, on the window's root object.
    static CraftPresenter* Build(engine::Transform* parent);
};
