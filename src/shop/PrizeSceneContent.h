#pragma once

#include "engine/core/Transform.h"
#include "shop/PrizeScenePresenter.h"

// The creature stage of the town as content lays it out: "PrizeScene" with its "Stage" (the
// stage camera and the reveal, which reaches the creature in the presenter), its "Pets
// Container" on the stage's own layer, and "PrizeScene/CanvasPrizeUI" above the town's
// interface with the click area (the presenter; it takes taps only while its shade shows)
// and the tap label. Showing it hides `world` and fades the town's `canvas`; everything is
// inactive until a model is in place.
class PrizeSceneContent {
public:
    static constexpr const char* ROOT = "PrizeScene";
    static constexpr const char* CANVAS = "CanvasPrizeUI";
    static constexpr const char* PETS_CONTAINER = "Pets Container";
    // The reveal reaches the creature, then ends a little later.
    static constexpr float CREATURE_SECONDS = 1.5f;
    static constexpr float REVEAL_SECONDS = 2.0f;
    static constexpr int STAGE_LAYER = 10;
    // Above the town's canvas, below its loading screen.
    static constexpr int SORTING_ORDER = 10;

    static PrizeScenePresenter* Build(engine::Transform* canvas, engine::Transform* world);
};
