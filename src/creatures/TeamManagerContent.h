#pragma once

#include "engine/core/Transform.h"

class CTeamManager;

// The team selection window's template as scene content: the window with its open and
// close animation, the creature list with one cell template, three slot previews named
// "0" to "2" with their labels, 3D previews and press areas, the save, cancel and help
// buttons, and the preview camera template. Made inactive under the parent; callers copy it.
class TeamManagerContent {
public:
    static constexpr int SLOT_PREVIEWS = 3;
    // The render layer of the slot previews' stages.
    static constexpr int PREVIEW_LAYER = 8;

    static CTeamManager* Build(engine::Transform* parent);
};
