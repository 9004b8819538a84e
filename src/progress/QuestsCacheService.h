#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "net/api/SubclassAchievementGroups.h"
#include "net/api/SubclassAchievements.h"
#include "net/api/SubclassDailyOrder.h"
#include "net/api/SubclassDailyQuest.h"
#include "net/api/SubclassMissionQuest.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/ReactiveCollection.h"

// The player's quests and achievements for the run: daily-quest slots by index (a null
// entry is an empty slot), mission quests and daily orders with the completed ones first,
// achievements in arrival order, and what the client has learned of mission-quest
// completion. Records are shared: views that keep one see the cache's own object.
class QuestDialogPresenter;

class QuestsCacheService : public engine::Singleton<QuestsCacheService> {
public:
    using DailyQuest = std::shared_ptr<SubclassDailyQuest>;
    using MissionQuest = std::shared_ptr<SubclassMissionQuest>;
    using DailyOrder = std::shared_ptr<SubclassDailyOrder>;
    using Achievement = std::shared_ptr<SubclassAchievements>;

    static constexpr const char* PRELOADER_SCENE = "Preloader";
    static constexpr const char* REWARDED_QUEST_WARNING =
        "Добавляется квест с забранной наградой {0}, пропускаем";
    // The daily row is a handful of slots; an index beyond this is not placed, so a bad
    // record cannot make the row allocate without end.
    static constexpr int MAX_DAILY_SLOTS = 1024;
    static constexpr const char* DAILY_SLOT_ERROR = "Daily quest {0} names slot {1}, beyond the row; skipped";

    const rx::ReactiveCollection<DailyQuest>& DailyQuestItems() const { return _dailyQuestItems; }
    const rx::ReactiveCollection<MissionQuest>& MissionQuestItems() const { return _missionQuestItems; }
    const rx::ReactiveCollection<DailyOrder>& OrderQuestItems() const { return _orderQuestItems; }
    const rx::ReactiveCollection<Achievement>& AchievementItems() const { return _achievementItems; }
    const std::optional<std::vector<SubclassAchievementGroups>>& Groups() const { return _groups; }
    int MissionCompletedQuestCount() const { return _missionCompletedQuestCount; }
    int OrderCompletedQuestsCount() const { return _orderCompletedQuestsCount; }
    int DailyCompletedQuestCount() const { return 0; }
    const rx::Event<>& OnQuestsChanged() const { return _onQuestsChanged; }

    int OrderResetTime = 0;

    void UpdateQuests(const std::optional<std::vector<SubclassMissionQuest>>& newMissionQuests,
                      const std::optional<std::vector<SubclassDailyQuest>>& newDailyQuests,
                      const std::optional<std::vector<SubclassDailyOrder>>& newOrderQuests);
    void UpdateMissionQuests(const std::optional<std::vector<SubclassMissionQuest>>& newQuests);
    void UpdateOrderQuests(const std::optional<std::vector<SubclassDailyOrder>>& newQuests);
    void UpdateDailyQuests(const std::optional<std::vector<SubclassDailyQuest>>& newQuests);
    // By "type": "daily" empties its slot, "mission" and "order" remove by "qid". A daily
    // record given without its slot index empties the slot that holds its qid.
    bool DeleteQuest(const SubclassDailyQuest& quest);
    bool DeleteQuest(const SubclassBaseQuest& quest);

    void UpdateAchivements(const std::vector<SubclassAchievements>& newQuests,
                           const std::optional<std::vector<SubclassAchievementGroups>>& groups);
    Achievement GetAchievementById(const std::string& id) const;
    bool ReplaceAchievement(const std::string& oldAchievementId, const SubclassAchievements& newAchievement);

    void ClearCache();

    rx::Observable<std::vector<bool>> IsCompletedMissionQuest(const std::vector<std::string>& ids);
    rx::Observable<bool> IsCompletedMissionQuest(const std::string& id);

    // The mission-quest dialog queue of one scene: each quest's story lines and its dialog,
    // once per quest and state for the player's life (flags in the client data, set before
    // the window shows). A dialog copy is made only when it is to be shown, so a quest pushed
    // again and again leaves no pile of hidden copies. The story template carries a VDialogs.
    static constexpr const char* DIALOG_KEY = "quest_dialogs_{0}{1}_{2}";
    static constexpr const char* SHOW_KEY = "quest_show_{0}{1}_{2}";
    static constexpr const char* WINDOWS_CONTAINER = "Windows Container";
    static constexpr const char* SHOW_TIME_START = "start";
    static constexpr const char* SHOW_TIME_FINISH = "finish";
    static constexpr const char* MISSION_TYPE = "mission";

    rx::Disposable QuestsShowSubcscribe(engine::GameObject* dialogsTemplate,
                                        QuestDialogPresenter* questDialog);
    void EnqueueQuest(const MissionQuest& quest, engine::GameObject* dialogsTemplate,
                      QuestDialogPresenter* questDialog);
    void TryShowDialogsWithId(const SubclassMissionQuest& quest, const std::string& dialogsShowTime,
                              engine::GameObject* dialogsTemplate);
    // Queues a copy of the dialog template for the quest's state, once; true when it did.
    bool TryShowQuest(const MissionQuest& quest, QuestDialogPresenter* questDialog, bool isCompleted);
    void ShowDialogs(const std::vector<SubclassDialogs>& dialogs, engine::GameObject* dialogsTemplate);
    static std::string GetQuestDialogId(const SubclassBaseQuest& quest, const std::string& key);
    static std::string GetQuestDialogId(const std::string& qid, const std::string& type,
                                        const std::string& key);
    static std::string GetQuestShowId(const SubclassBaseQuest& quest, const std::string& key);
    static std::string GetQuestShowId(const std::string& qid, const std::string& type,
                                      const std::string& key);
    void ResetQuestShowingState(const SubclassBaseQuest& quest);

    ~QuestsCacheService();

private:
    friend class engine::Singleton<QuestsCacheService>;
    QuestsCacheService();

    void ResetCache();
    bool DeleteQuest(const SubclassBaseQuest& quest, std::optional<int> dailySlot);
    template <class Q>
    int Sort(const rx::ReactiveCollection<std::shared_ptr<Q>>& items, std::map<std::string, int>& index);
    // Removes the quest with this qid from one list and re-sorts it; false when not held.
    template <class Q>
    bool RemoveQuest(const rx::ReactiveCollection<std::shared_ptr<Q>>& items,
                     std::map<std::string, int>& index, int& completedCount, const std::string& qid);
    static std::vector<bool> CachedAnswers(const std::map<std::string, bool>& cache,
                                           const std::vector<std::string>& ids);

    rx::ReactiveCollection<DailyQuest> _dailyQuestItems;
    rx::ReactiveCollection<MissionQuest> _missionQuestItems;
    rx::ReactiveCollection<DailyOrder> _orderQuestItems;
    rx::ReactiveCollection<Achievement> _achievementItems;
    std::optional<std::vector<SubclassAchievementGroups>> _groups;
    int _missionCompletedQuestCount = 0;
    int _orderCompletedQuestsCount = 0;
    std::map<std::string, int> _linkMissionQuestItems;
    std::map<std::string, int> _linkOrderQuestItems;
    std::shared_ptr<std::map<std::string, bool>> _cacheQuestsCompleted;
    rx::Event<> _onQuestsChanged;
    rx::Disposable _sceneLoaded;
};
