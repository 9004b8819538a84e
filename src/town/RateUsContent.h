#pragma once

#include "engine/core/Transform.h"

class RateUsView;

// The rate-us prompt as scene content, made inactive under `windows`: "RateMe" with its window
// animation (it stays for the next prompt), the figures "dwarf", "goblin_leader" and
// "goblin", the don't-ask-again toggle and the yes and not-now buttons bound to the view.
class RateUsContent {
public:
    static RateUsView* Build(engine::Transform* windows);
};
