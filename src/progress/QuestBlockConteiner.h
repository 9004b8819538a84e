#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "net/api/SubclassAchievements.h"
#include "progress/VAchievementToggleItem.h"
#include "progress/VExpander.h"

// One achievement group of the quests window: its key, its fold-open block and its
// achievements with their tiles, in the same order.
struct QuestBlockConteiner {
    struct AchivsLink {
        std::vector<std::shared_ptr<SubclassAchievements>> Achievements;
        std::vector<engine::Ref<VAchievementToggleItem>> Toggles;
    };

    std::string Type;
    engine::Ref<VExpander> Expander;
    AchivsLink AchievementsToggles;
};
