/*
 * Registers its splashes on each enable, then shows them if the stored flag and the quest allow
 * it.
 */
#include "tutorial/FlaggedTutorialContainer.h"

#include <algorithm>

#include "progress/QuestsCacheService.h"
#include "tutorial/TutorialManager.h"

void FlaggedTutorialContainer::OnEnable() {
    _splashesId =
        Manager()->Push(GetSplashes().value_or(std::vector<TutorialSplashInfo>{}), _container.Get());
    const int flag = ReadFlag(_dataStorageKey);
    const auto& quests = QuestsCacheService::Instance().MissionQuestItems();
    const bool open = std::any_of(quests.begin(), quests.end(), [](const auto& quest) {
        return quest && quest->Qid == WINNING_WITH_ITEM_QUEST && !quest->IsCompleted;
    });
    // The flag is left alone when the quest is not open, so a later enable can still show the
    // splashes.
    if (flag != NOT_SHOWN || !open) return;
    Manager()->ShowSplashes();
    WriteFlag(_dataStorageKey, SHOWN);
}
