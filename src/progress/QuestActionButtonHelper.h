#pragma once

#include <string>

#include "net/api/SubclassAchievements.h"
#include "net/api/SubclassBaseQuest.h"

class VColorButton;

// Which of its three faces a quest's action button shows, and whether it shows at all.
class QuestActionButtonHelper {
public:
    enum class ButtonState { TakeReward = 0, GotoMap = 1, GotoBuilding = 2 };

    static void SetState(const SubclassBaseQuest& quest, VColorButton& actionButton);
    static void SetState(const SubclassAchievements& achievement, VColorButton& actionButton);

    // A mission quest the tutorials lead through while it is open.
    static bool IsLocked(const SubclassBaseQuest& quest);
    // The state a press of this button is in.
    static ButtonState StateOf(const VColorButton& actionButton);
};
