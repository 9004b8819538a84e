#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/api/SubclassBaseQuest.h"

// What the quests window asks of the town's quest badge service: the keys ("d", "m" or "o"
// and the quest's qid) of the current quests not yet seen, and marking quests seen. The
// badge service installs itself with Install; until it does, every quest counts as seen
// and marks go nowhere. The reset of singletons removes it.
class IQuestNotices {
public:
    virtual ~IQuestNotices() = default;

    virtual std::vector<std::string> GetNotSee() = 0;
    virtual void SeeQuest(const SubclassBaseQuest& quest) = 0;
    // One save for all of them.
    virtual void SeeQuests(const std::vector<SubclassBaseQuest>& quests) = 0;
    // Whether new daily quests or orders came since launch and no town has shown the news of
    // them yet; the town asks once per start and clears it. False unless the service says so.
    virtual bool AvaliableNewDailyAndOrderQuestsAfterLaunche() { return false; }
    virtual void SetAvaliableNewDailyAndOrderQuestsAfterLaunche(bool) {}

    static void Install(std::shared_ptr<IQuestNotices> notices);
    // Null while none is installed.
    static std::shared_ptr<IQuestNotices> Installed();
};
