#pragma once

#include <string>

#include "tutorial/TutorialContainer.h"

// A container that registers (and shows, as any container) only while the player holds the
// quest `_questId` with the completion `_questIsCompleted`: among the mission quests first,
// then the daily quests, then the daily orders.
class QuestConditionManager : public TutorialContainer {
public:
    void SetQuest(std::string questId, bool isCompleted) {
        _questId = std::move(questId);
        _questIsCompleted = isCompleted;
    }
    bool ConditionHolds() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;

private:
    std::string _questId;
    bool _questIsCompleted = false;
};
