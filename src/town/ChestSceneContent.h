#pragma once

#include "engine/core/Transform.h"
#include "town/ChestScenePresenter.h"

// The chest stage of the town as content lays it out: "ChestScene" with its "Stage" (the
// stage camera and the "Chest" pivot, whose model comes from the bundles and whose opening
// ends in the presenter), and "ChestScene/CanvasChestUI" above the town's interface with the
// click area (the presenter; it takes taps only while its shade shows), the tap label, the
// reward grid and the canvas's own item details popup "ItemInfoDetails". Showing it hides
// `world` and fades the town's `canvas`; everything is inactive until it is shown.
class ChestSceneContent {
public:
    static constexpr const char* ROOT = "ChestScene";
    static constexpr const char* CANVAS = "CanvasChestUI";
    static constexpr const char* ITEM_INFO_DETAILS = "ItemInfoDetails";
    static constexpr float OPENING_SECONDS = 2.5f;
    // Above the town's canvas, below its loading screen.
    static constexpr int SORTING_ORDER = 10;

    static ChestScenePresenter* Build(engine::Transform* canvas, engine::Transform* world);
};
