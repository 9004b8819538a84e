#pragma once

#include "engine/core/Transform.h"

class AlchemyPresenter;

// The gold-exchange wheel as scene content: "Alchemy" with its window animation (kept when
// it closes) and its own audio source; under "Window" the wheel "Baraban" with the sector
// amounts "Slot 0" to "Slot 2", the "Altar" (its animator, the price chip "Price" and the
// effect "Altar Effect"), the hidden prize display "Bonus" with its chip "Prize", the spin
// button, the emergency stop, the close button, and the effects of the endless spin
// ("Spin Effects") and of the run-down ("Stop Effects"). Made inactive under the parent, as
// the window stack shows it.
class AlchemyContent {
public:
    static constexpr const char* WINDOW_NAME = "Alchemy";
    static constexpr const char* SPIN_BUTTON = "Window/Spin Button";
    static constexpr const char* STOP_BUTTON = "Window/Emergency Stop";
    static constexpr const char* CLOSE_BUTTON = "Window/Close Button";
    static constexpr const char* BONUS = "Window/Bonus";
    static constexpr const char* BARABAN = "Window/Baraban";
    // The run-down's length in seconds and its extra whole turns.
    static constexpr float END_DURATION = 3.0f;
    static constexpr int END_ADDITION_ROUND = 3;

    static AlchemyPresenter* Build(engine::Transform* parent);
};
