#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "net/api/SubclassBaseQuest.h"
#include "rx/ReactiveProperty.h"

// What the quests window, the map and the town ask of the town's quest badge service: the
// keys ("d", "m" or "o" and the quest's qid) of the current quests not yet seen, marking
// quests seen, the badge and the news of new daily quests. The badge service installs itself
// with Install; until it does, every quest counts as seen and marks go nowhere. The reset of
// singletons removes it.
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
    // The quest badge (a subscriber gets the current state at once, then every change);
    // Nothing unless the service says otherwise.
    virtual rx::ReadOnlyReactiveProperty<NotificationState> AvaliableQuests() const {
        return rx::ReactiveProperty<NotificationState>(NotificationState::Nothing);
    }

    static void Install(std::shared_ptr<IQuestNotices> notices);
    // Null while none is installed and no creator is set; otherwise the creator runs once,
    // on this first use, and installs the service.
    static std::shared_ptr<IQuestNotices> Installed();
    // How the service comes into being on first use; the start-up sets it, so that whichever
    // screen asks first (the town or the map) finds it. A reset of singletons removes it.
    static void SetCreator(std::function<void()> create);
};
