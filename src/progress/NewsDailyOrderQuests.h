#pragma once

#include "engine/core/MonoBehaviour.h"

// The news panel the town shows when new daily quests or orders have arrived: its button
// opens the quests window on the daily tab through the town's deep link.
class NewsDailyOrderQuests : public engine::MonoBehaviour {
public:
    static constexpr const char* DEEP_LINK = "quests/daily";

    void OnClickGotoTownHallHandler();
};
