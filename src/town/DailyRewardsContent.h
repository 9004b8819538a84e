#pragma once

#include "engine/core/Transform.h"

class DailyRewardsPresenter;

// The daily rewards window as scene content: "Daily Rewards" with its window animation
// (kept when it closes), under "Window" the day views "Days" (one template day), the large
// "Last Day", the skills "Abilities" (one template skill), the countdown "Time To Reward"
// with its "Text", and the close button. Each day has under "Content" its icon, border,
// label, lock and tick, beside it the arrow, the today mark "Selected", the highlight frame
// "Selected Frame" with its button and the hidden take effect "Fx". Made inactive under the
// parent, as the window stack shows it.
class DailyRewardsContent {
public:
    static constexpr const char* WINDOW_NAME = "Daily Rewards";
    static DailyRewardsPresenter* Build(engine::Transform* parent);
};
