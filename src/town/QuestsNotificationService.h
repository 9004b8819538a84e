#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "net/api/SubclassBaseQuest.h"
#include "progress/IQuestNotices.h"
#include "progress/QuestsCacheService.h"
#include "rx/CompositeDisposable.h"
#include "rx/ReactiveCollection.h"
#include "rx/ReactiveProperty.h"

// The quest badge: New while a current daily quest or daily order has not been looked at,
// else Nothing. Keeps the seen quest keys in the player's client data, tells the quests
// window which quests are unseen, and notices when the daily quests and orders changed since
// they were last met (the town's news of new daily quests, once per run). One for the run,
// made on first use after the client data is loaded; it stands behind IQuestNotices for the
// map and the quests window. Main thread only.
class QuestsNotificationService : public IQuestNotices,
                                  public std::enable_shared_from_this<QuestsNotificationService> {
public:
    static constexpr const char* QUESTS_SEE_KEY = "QUESTS_SEE_KEY";
    static constexpr const char* LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY =
        "LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY";
    static constexpr const char* UNKNOWN_TYPE = "unknown_type";

    // Made on first use, and installed behind IQuestNotices then.
    static QuestsNotificationService& Instance();
    // The same service, for a holder that may outlive a reset of it.
    static std::shared_ptr<QuestsNotificationService> Shared();
    // A fresh service in place of the one there is (which stops following the quests), read
    // again from the client data; after the player's data was wiped.
    static void Reset();
    // Lets the first IQuestNotices user (the map or the town) make the service.
    static void InstallCreator();

    // "d", "m" or "o" for daily, mission and order quests, followed by the qid; any other
    // type gives "unknown_type".
    static std::string GetQuestHash(const SubclassBaseQuest& quest);

    rx::ReadOnlyReactiveProperty<NotificationState> AvaliableQuests() const override {
        return _avaliableQuests;
    }
    // True when the daily quests and orders changed since they were last met and are not
    // none, until the town has looked (it writes false).
    bool AvaliableNewDailyAndOrderQuestsAfterLaunche() override;
    void SetAvaliableNewDailyAndOrderQuestsAfterLaunche(bool value) override;

    // Every quest entry the cache holds (empty daily slots too), less the completed ones.
    int ProccesingQuests() const;
    int ComplitedQuests() const;

    // Nothing at all when the quest was seen before.
    void SeeQuest(const SubclassBaseQuest& quest) override;
    // Saves even when nothing was new (an unchanged value sends nothing).
    void SeeQuests(const std::vector<SubclassBaseQuest>& quests) override;
    // The unseen keys of the current quests, in their order.
    std::vector<std::string> GetNotSee() override;

    ~QuestsNotificationService() override;

private:
    QuestsNotificationService();

    void Dispose();
    std::vector<std::string> CurrentSet() const;
    NotificationState Rule() const;
    void UpdateNewDailyAndOrderQuests();
    void QuestsChanged();
    void FollowCollections();
    void Unsee(const SubclassBaseQuest& quest);

    rx::ReactiveProperty<NotificationState> _avaliableQuests{NotificationState::Nothing};
    std::set<std::string> _lastDailyAndOrderQuestsAfterLaunche;
    std::set<std::string> _questsSee;
    // Unique keys, daily quests first, in the cache's order.
    std::vector<std::string> _currentQuestsSet;
    std::optional<std::vector<std::string>> _cacheNotSee;
    bool _avaliableNewDailyAndOrderQuestsAfterLaunche = false;
    bool _afterLaunche = true;
    bool _needSaveSeeByRemove = false;
    bool _disposed = false;

    rx::CompositeDisposable _questsChanged;
    // The collections whose replacements and removals prune the seen set: the cache makes new
    // ones when the first scene is loaded again, and the next quests change follows those.
    rx::ReactiveCollection<QuestsCacheService::DailyQuest> _dailyItems;
    rx::ReactiveCollection<QuestsCacheService::DailyOrder> _orderItems;
    rx::CompositeDisposable _pruning;
};
