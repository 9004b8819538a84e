#pragma once

#include "engine/core/Transform.h"

class CEngineer;

// The workshop window as scene content: "Engineer" with its window animation, the
// "Background", the "Window" (title, the selected building's icon and name, the headings and
// containers of its current and coming bonuses with one line template each, the reason text,
// the price, the upgrade button, the close and help buttons), the "BottomList" of building
// tiles (one tile template in a toggle group) and, among the templates, the level-up effect.
// Made inactive under the parent, as the window stack shows it.
class EngineerContent {
public:
    // Returns the window's controller, on the window's root object beside its view.
    static CEngineer* Build(engine::Transform* parent);
};
