/*
 * Decides which face the action button of a quest or achievement shows, and whether the button is
 * visible. The chosen state is kept in the button as its face index, so a press handler can read
 * it back through StateOf without judging the quest again.
 */
#include "progress/QuestActionButtonHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/widgets/VColorButton.h"

namespace {

// The mission quests of the town's daily-reward badge service, which the tutorials follow.
constexpr const char* LOCKED_QUESTS[] = {"wearing_item", "winning_with_item", "upgrading_talent",
                                         "helping_ice_fairy", "buying_ice_fairy"};

void Apply(VColorButton& button, QuestActionButtonHelper::ButtonState state, bool visible) {
    button.SetStateIndex(static_cast<int>(state));
    button.gameObject()->SetActive(visible);
}

}  // namespace

bool QuestActionButtonHelper::IsLocked(const SubclassBaseQuest& quest) {
    return quest.Type == "mission" && std::find(std::begin(LOCKED_QUESTS), std::end(LOCKED_QUESTS),
                                                quest.Qid) != std::end(LOCKED_QUESTS);
}

void QuestActionButtonHelper::SetState(const SubclassBaseQuest& quest, VColorButton& actionButton) {
    // Only an open locked quest hides its button here. Once completed it goes on to the reward
    // case below like other quests.
    if (!quest.IsCompleted && IsLocked(quest)) {
        actionButton.gameObject()->SetActive(false);
        return;
    }
    bool buildingPlace = false;
    bool missionPlace = false;
    for (const auto& task : quest.Tasks) {
        buildingPlace = buildingPlace || !task.TaskLocations.FromBuilding.empty();
        missionPlace = missionPlace || !task.TaskLocations.FromMissions.empty();
    }
    if (quest.IsCompleted) {
        Apply(actionButton, ButtonState::TakeReward, !quest.IsRewarded);
        return;
    }
    // A building wins when the tasks name both kinds of place. With neither, the index becomes
    // GotoMap but the button is hidden.
    Apply(actionButton, buildingPlace ? ButtonState::GotoBuilding : ButtonState::GotoMap,
          buildingPlace || missionPlace);
}

void QuestActionButtonHelper::SetState(const SubclassAchievements& achievement, VColorButton& actionButton) {
    Apply(actionButton, ButtonState::TakeReward, achievement.IsCompleted && !achievement.IsRewarded);
}

QuestActionButtonHelper::ButtonState QuestActionButtonHelper::StateOf(const VColorButton& actionButton) {
    return static_cast<ButtonState>(actionButton.StateIndex());
}
