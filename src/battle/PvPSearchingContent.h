#pragma once

#include "engine/core/Transform.h"

class PvPSearching;

// The random arena search window's template as scene content: "PvP Searching" with its open
// and close animation, the seconds waited "Time", the found-opponent effect "Fire" (hidden)
// and the "Cancel Button". Made inactive under the parent; callers copy it.
class PvPSearchingContent {
public:
    static PvPSearching* Build(engine::Transform* parent);
};
