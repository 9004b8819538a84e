/*
 * Looks through the cached quests on each enable and lets the container's own OnEnable run only if
 * one matches.
 */
#include "tutorial/QuestConditionManager.h"

#include "engine/core/Visitor.h"
#include "progress/QuestsCacheService.h"

namespace {

template <class Items>
bool Holds(const Items& items, const std::string& id, bool completed, bool& found) {
    for (const auto& quest : items) {
        // A quest with the right id but the other completion does not end the search, so a later
        // entry with the same id can still match.
        if (!quest || quest->Qid != id) continue;
        if (quest->IsCompleted == completed) {
            found = true;
            return true;
        }
    }
    return false;
}

}  // namespace

void QuestConditionManager::Visit(engine::Visitor& visitor) {
    TutorialContainer::Visit(visitor);
    visitor.Field("_questId", _questId);
    visitor.Field("_questIsCompleted", _questIsCompleted);
}

bool QuestConditionManager::ConditionHolds() const {
    const QuestsCacheService& quests = QuestsCacheService::Instance();
    bool found = false;
    return Holds(quests.MissionQuestItems(), _questId, _questIsCompleted, found) ||
           Holds(quests.DailyQuestItems(), _questId, _questIsCompleted, found) ||
           Holds(quests.OrderQuestItems(), _questId, _questIsCompleted, found);
}

void QuestConditionManager::OnEnable() {
    // When the condition fails the base OnEnable is skipped, so nothing is registered for this
    // enable.
    if (ConditionHolds()) TutorialContainer::OnEnable();
}
