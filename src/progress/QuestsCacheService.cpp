/*
 * Holds the player's daily, mission and order quests and achievements, and queues the dialogs that
 * announce mission quests. Server lists are merged in by the update methods; mission and order
 * quests are then sorted with completed ones first, and a map from qid to position is rebuilt to
 * match. Daily quests sit at their slot number instead. Completion answers are cached in a
 * separate shared map. The dialog queue listens to the mission collection and uses stored flags to
 * show each announcement once.
 */
#include "progress/QuestsCacheService.h"

#include <algorithm>

#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/SceneManager.h"
#include "net/MainServerService.h"
#include "net/api/ProfileMissionQuestsIsQuestCompletedResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/QuestDialogPresenter.h"
#include "rx/AsyncSubject.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/WindowsService.h"

QuestsCacheService::QuestsCacheService() {
    ResetCache();
    // Loading the preloader scene starts the cache afresh. The handler is released in the
    // destructor.
    _sceneLoaded = engine::SceneManager::sceneLoaded().Add([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() == PRELOADER_SCENE) Instance().ResetCache();
    });
}

QuestsCacheService::~QuestsCacheService() {
    _sceneLoaded.Dispose();
}

void QuestsCacheService::ResetCache() {
    // The collections are replaced by new ones, not emptied, so those who subscribed to the old
    // ones get no events from the fresh cache.
    _dailyQuestItems = rx::ReactiveCollection<DailyQuest>();
    _missionQuestItems = rx::ReactiveCollection<MissionQuest>();
    _orderQuestItems = rx::ReactiveCollection<DailyOrder>();
    _achievementItems = rx::ReactiveCollection<Achievement>();
    _linkMissionQuestItems.clear();
    _linkOrderQuestItems.clear();
    // A new map: answers still on their way fill the old one, not the fresh cache.
    _cacheQuestsCompleted = std::make_shared<std::map<std::string, bool>>();
}

void QuestsCacheService::UpdateQuests(
    const std::optional<std::vector<SubclassMissionQuest>>& newMissionQuests,
    const std::optional<std::vector<SubclassDailyQuest>>& newDailyQuests,
    const std::optional<std::vector<SubclassDailyOrder>>& newOrderQuests) {
    // A list that is absent leaves its collection as it was, which differs from an empty list only
    // in that the latter is still sorted. The change signal is raised once, after all three are up
    // to date.
    UpdateMissionQuests(newMissionQuests);
    UpdateDailyQuests(newDailyQuests);
    UpdateOrderQuests(newOrderQuests);
    _onQuestsChanged.Raise();
}

void QuestsCacheService::UpdateMissionQuests(
    const std::optional<std::vector<SubclassMissionQuest>>& newQuests) {
    if (!newQuests) return;
    for (const auto& quest : *newQuests) {
        auto record = std::make_shared<SubclassMissionQuest>(quest);
        const auto held = _linkMissionQuestItems.find(quest.Qid);
        // A known quest is replaced at its position, which raises a replace event. The dialog
        // queue depends on that event to notice that a quest was completed.
        if (held != _linkMissionQuestItems.end()) {
            _missionQuestItems.SetItem(held->second, record);
        } else if (quest.IsRewarded) {
            engine::Debug::LogWarning(CompositeFormat::Format(REWARDED_QUEST_WARNING, {quest.Qid}));
            // A rewarded quest that is not held is finished business: it is neither added nor
            // noted in the completion cache.
            continue;
        } else {
            _missionQuestItems.Add(record);
            _linkMissionQuestItems[quest.Qid] = _missionQuestItems.Count() - 1;
        }
        // Only completion is recorded here, so later questions about this quest need no request.
        // An open quest leaves the entry alone.
        if (quest.IsCompleted) (*_cacheQuestsCompleted)[quest.Qid] = true;
    }
    // Sorting waits until the whole list is merged, because the positions in the map must stay
    // valid while the loop uses them.
    _missionCompletedQuestCount = Sort(_missionQuestItems, _linkMissionQuestItems);
}

void QuestsCacheService::UpdateOrderQuests(const std::optional<std::vector<SubclassDailyOrder>>& newQuests) {
    if (!newQuests) return;
    for (const auto& quest : *newQuests) {
        auto record = std::make_shared<SubclassDailyOrder>(quest);
        const auto held = _linkOrderQuestItems.find(quest.Qid);
        if (held != _linkOrderQuestItems.end()) {
            _orderQuestItems.SetItem(held->second, record);
        } else {
            // Unlike a mission quest, a new order is added even if it is already rewarded.
            _orderQuestItems.Add(record);
            _linkOrderQuestItems[quest.Qid] = _orderQuestItems.Count() - 1;
        }
    }
    _orderCompletedQuestsCount = Sort(_orderQuestItems, _linkOrderQuestItems);
}

void QuestsCacheService::UpdateDailyQuests(const std::optional<std::vector<SubclassDailyQuest>>& newQuests) {
    if (!newQuests) return;
    for (const auto& quest : *newQuests) {
        // A negative slot index names no slot; such a quest is not placed.
        if (quest.QuestIndex < 0) continue;
        // The limit also bounds the filling below, which would otherwise add empty slots up to
        // whatever index arrived. The other quests of the list are still placed.
        if (quest.QuestIndex >= MAX_DAILY_SLOTS) {
            engine::Debug::LogError(CompositeFormat::Format(
                DAILY_SLOT_ERROR, {quest.Qid, static_cast<std::int64_t>(quest.QuestIndex)}));
            continue;
        }
        while (_dailyQuestItems.Count() <= quest.QuestIndex) _dailyQuestItems.Add(nullptr);
        // By now the collection reaches this slot. For slot 2 in an empty collection, three nulls
        // are added first, and then the last one is replaced by the quest.
        _dailyQuestItems.SetItem(quest.QuestIndex, std::make_shared<SubclassDailyQuest>(quest));
    }
}

// Moves completed quests to the front, keeping the order within both groups, and returns how many
// there are. With A open, B done, C open and D done, B moves to 0 and D to 1, giving B, D, A, C
// and a result of 2. Null entries are passed over.
template <class Q>
int QuestsCacheService::Sort(const rx::ReactiveCollection<std::shared_ptr<Q>>& items,
                             std::map<std::string, int>& index) {
    int target = 0;
    for (int i = 0; i < items.Count(); ++i) {
        if (!items[i] || !items[i]->IsCompleted) continue;
        // A quest already in its place is not moved, so a sorted collection raises no move events.
        if (i != target) items.Move(i, target);
        ++target;
    }
    // Moves and removals shift other quests too, so all positions are written anew.
    index.clear();
    for (int i = 0; i < items.Count(); ++i)
        if (items[i]) index[items[i]->Qid] = i;
    return target;
}

template <class Q>
bool QuestsCacheService::RemoveQuest(const rx::ReactiveCollection<std::shared_ptr<Q>>& items,
                                     std::map<std::string, int>& index, int& completedCount,
                                     const std::string& qid) {
    const auto held = index.find(qid);
    // An unknown qid changes nothing and raises no signal, and the caller learns it from the
    // result.
    if (held == index.end()) return false;
    // The position is copied first, because erasing the entry invalidates the iterator.
    const int position = held->second;
    index.erase(held);
    items.RemoveAt(position);
    // After the removal, later quests sit one place lower than the map says. Sorting rebuilds the
    // map and yields the new completed count.
    completedCount = Sort(items, index);
    _onQuestsChanged.Raise();
    return true;
}

bool QuestsCacheService::DeleteQuest(const SubclassDailyQuest& quest) {
    // A daily record knows its slot, so no search by qid is needed.
    return DeleteQuest(quest, quest.QuestIndex);
}

bool QuestsCacheService::DeleteQuest(const SubclassBaseQuest& quest) {
    // The overload follows the declared type: a daily quest passed as its base record comes here
    // without a slot and is searched for by qid.
    return DeleteQuest(quest, std::nullopt);
}

bool QuestsCacheService::DeleteQuest(const SubclassBaseQuest& quest, std::optional<int> dailySlot) {
    if (quest.Type == "daily") {
        if (!dailySlot) {
            // A record without its slot: the slot holding this qid.
            for (int i = 0; i < _dailyQuestItems.Count() && !dailySlot; ++i)
                if (_dailyQuestItems[i] && _dailyQuestItems[i]->Qid == quest.Qid) dailySlot = i;
        }
        // A slot beyond the row has nothing to empty.
        if (!dailySlot || *dailySlot < 0 || *dailySlot >= _dailyQuestItems.Count()) return false;
        // The slot is emptied but kept, since removing it would shift the quests in later slots
        // away from their slot numbers.
        _dailyQuestItems.SetItem(*dailySlot, nullptr);
        _onQuestsChanged.Raise();
        return true;
    }
    if (quest.Type == "mission")
        return RemoveQuest(_missionQuestItems, _linkMissionQuestItems, _missionCompletedQuestCount,
                           quest.Qid);
    if (quest.Type == "order")
        return RemoveQuest(_orderQuestItems, _linkOrderQuestItems, _orderCompletedQuestsCount, quest.Qid);
    // A quest of another type is not held here, so nothing is removed.
    return false;
}

void QuestsCacheService::UpdateAchivements(
    const std::vector<SubclassAchievements>& newQuests,
    const std::optional<std::vector<SubclassAchievementGroups>>& groups) {
    // Without new groups, the ones already held remain.
    if (groups) _groups = groups;
    for (const auto& achievement : newQuests) {
        if (Achievement held = GetAchievementById(achievement.Qid)) {
            // The held record is changed in place, so others sharing it see the new progress. The
            // collection raises no event for this, and fields other than these four keep their
            // values.
            held->IsCompleted = achievement.IsCompleted;
            held->IsRewarded = achievement.IsRewarded;
            held->CurrentValue = achievement.CurrentValue;
            held->ReachValue = achievement.ReachValue;
        } else {
            _achievementItems.Add(std::make_shared<SubclassAchievements>(achievement));
        }
    }
}

// Searches by qid from the front and returns the shared record itself, not a copy; null means the
// achievement is not held.
QuestsCacheService::Achievement QuestsCacheService::GetAchievementById(const std::string& id) const {
    for (const auto& achievement : _achievementItems)
        if (achievement && achievement->Qid == id) return achievement;
    return nullptr;
}

bool QuestsCacheService::ReplaceAchievement(const std::string& oldAchievementId,
                                            const SubclassAchievements& newAchievement) {
    if (oldAchievementId == newAchievement.Qid) {
        // The same id means only progress has changed, so the held record is updated in place, or
        // added if it is missing.
        UpdateAchivements({newAchievement}, std::nullopt);
        return true;
    }
    for (int i = 0; i < _achievementItems.Count(); ++i) {
        if (_achievementItems[i] && _achievementItems[i]->Qid == oldAchievementId) {
            // The successor takes the old achievement's position as a new record, which raises a
            // replace event.
            _achievementItems.SetItem(i, std::make_shared<SubclassAchievements>(newAchievement));
            return true;
        }
    }
    // The old id was not found, and the new achievement is not added either.
    return false;
}

void QuestsCacheService::ClearCache() {
    // Empties the current collections, so their subscribers stay attached, unlike after
    // ResetCache. The position maps must be cleared with them, or later updates would write to
    // positions that no longer exist. The completion answers are kept.
    _dailyQuestItems.Clear();
    _missionQuestItems.Clear();
    _achievementItems.Clear();
    _orderQuestItems.Clear();
    _linkMissionQuestItems.clear();
    _linkOrderQuestItems.clear();
}

// Gives one answer per id in the order asked, with an unknown id counted as not completed. If only
// "a" is cached as true, asking for "a" and "b" gives true and false.
std::vector<bool> QuestsCacheService::CachedAnswers(const std::map<std::string, bool>& cache,
                                                    const std::vector<std::string>& ids) {
    std::vector<bool> answers;
    answers.reserve(ids.size());
    for (const auto& id : ids) {
        const auto found = cache.find(id);
        answers.push_back(found != cache.end() && found->second);
    }
    return answers;
}

rx::Observable<std::vector<bool>> QuestsCacheService::IsCompletedMissionQuest(
    const std::vector<std::string>& ids) {
    // The work is deferred until someone subscribes, so the cache is consulted at that moment and
    // not when the method is called.
    return rx::Observable<std::vector<bool>>::Defer([ids]() -> rx::Observable<std::vector<bool>> {
        auto& self = Instance();
        // Sharing ownership of the map lets answers be stored even if a reset has given the
        // service a new one.
        auto cache = self._cacheQuestsCompleted;
        // Every id known (an id named twice counts once): nothing to ask, no empty batch.
        const bool allCached = std::all_of(ids.begin(), ids.end(),
                                           [&cache](const std::string& id) { return cache->count(id) > 0; });
        if (allCached) return rx::Observable<std::vector<bool>>::Return(CachedAnswers(*cache, ids));
        auto& server = MainServerService::Instance();
        server.BatchStart();
        for (const auto& id : ids) {
            if (cache->count(id)) continue;
            // A failed answer leaves its id out of the cache, so it reads as false this time and
            // is asked again next time.
            ServerRequest::ProfileMissionQuestsIsQuestCompleted(id).Subscribe(
                [cache, id](const ProfileMissionQuestsIsQuestCompletedResponse& answer) {
                    (*cache)[id] = answer.QuestCompleted;
                },
                [](std::exception_ptr) {});
        }
        // The batch runs to its end even when the subscriber leaves, so every answer
        // still reaches the cache.
        rx::AsyncSubject<std::vector<bool>> result;
        // The answers are read from the cache only after the batch ends, when each request's own
        // handler has stored its result.
        server.BatchEnd().Subscribe(
            [result, cache, ids](const MainServerService::BatchRecords&) {
                result.OnNext(CachedAnswers(*cache, ids));
                result.OnCompleted();
            },
            [result](std::exception_ptr error) { result.OnError(error); });
        // An AsyncSubject keeps its final value, so a subscriber still gets the result if the
        // batch finished first.
        return result.AsObservable();
    });
}

// Asks for a single quest without opening a batch. Unlike the list version, a failed request
// reaches the subscriber as an error instead of reading as false.
rx::Observable<bool> QuestsCacheService::IsCompletedMissionQuest(const std::string& id) {
    return rx::Observable<bool>::Defer([id]() -> rx::Observable<bool> {
        auto cache = Instance()._cacheQuestsCompleted;
        const auto found = cache->find(id);
        if (found != cache->end()) return rx::Observable<bool>::Return(found->second);
        return ServerRequest::ProfileMissionQuestsIsQuestCompleted(id).Select(
            [cache, id](const ProfileMissionQuestsIsQuestCompletedResponse& answer) {
                (*cache)[id] = answer.QuestCompleted;
                return answer.QuestCompleted;
            });
    });
}

// The mission-quest dialog queue.

std::string QuestsCacheService::GetQuestDialogId(const std::string& qid, const std::string& type,
                                                 const std::string& key) {
    // The key is part of saved data, so its form must stay the same or old flags are no longer
    // found. For qid "a", type "mission" and key "k" it is "quest_dialogs_amission_k".
    return "quest_dialogs_" + qid + type + "_" + key;
}

std::string QuestsCacheService::GetQuestDialogId(const SubclassBaseQuest& quest, const std::string& key) {
    return GetQuestDialogId(quest.Qid, quest.Type, key);
}

std::string QuestsCacheService::GetQuestShowId(const std::string& qid, const std::string& type,
                                               const std::string& key) {
    // A prefix of its own keeps the flags of the quest dialog apart from those of the spoken
    // lines.
    return "quest_show_" + qid + type + "_" + key;
}

std::string QuestsCacheService::GetQuestShowId(const SubclassBaseQuest& quest, const std::string& key) {
    return GetQuestShowId(quest.Qid, quest.Type, key);
}

namespace {

// These words become part of the stored show keys, so changing their spelling would make quests
// already shown appear again.
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Clears the flags for both the open and the completed dialog, so each can be shown again. The
// flags of the spoken lines stay set.
void QuestsCacheService::ResetQuestShowingState(const SubclassBaseQuest& quest) {
    for (bool state : {true, false})
        DataStorageService::Instance().Set(GetQuestShowId(quest, BoolText(state)), false, false);
}

rx::Disposable QuestsCacheService::QuestsShowSubcscribe(engine::GameObject* dialogsTemplate,
                                                        QuestDialogPresenter* questDialog) {
    const engine::Ref<engine::GameObject> dialogs(dialogsTemplate);
    const engine::Ref<QuestDialogPresenter> dialog(questDialog);
    // The collections of this run: a reset makes new ones, and this queue hears no more.
    const rx::ReactiveCollection<MissionQuest> items = _missionQuestItems;
    rx::Disposable added =
        items.ObserveAdd().Subscribe([dialogs, dialog](const rx::CollectionAddEvent<MissionQuest>& e) {
            if (e.Value && e.Value->Type == MISSION_TYPE)
                Instance().EnqueueQuest(e.Value, dialogs.Get(), dialog.Get());
        });
    // Updates of a held quest arrive as replacements, so this is how an open quest that becomes
    // completed gets its second announcement.
    rx::Disposable replaced = items.ObserveReplace().Subscribe(
        [dialogs, dialog](const rx::CollectionReplaceEvent<MissionQuest>& e) {
            if (e.NewValue) Instance().EnqueueQuest(e.NewValue, dialogs.Get(), dialog.Get());
        });
    // A window opened by one of these may change the collection: walk a snapshot.
    const std::vector<MissionQuest> held = items.Items();
    // The walk comes after subscribing, so a quest added meanwhile is not missed. One met both
    // ways is still shown once, because its stored flags are set the first time.
    for (const MissionQuest& quest : held)
        if (quest) EnqueueQuest(quest, dialogs.Get(), dialog.Get());
    return rx::Disposable::Create([added, replaced] {
        added.Dispose();
        replaced.Dispose();
    });
}

void QuestsCacheService::EnqueueQuest(const MissionQuest& quest, engine::GameObject* dialogsTemplate,
                                      QuestDialogPresenter* questDialog) {
    if (!quest) return;
    // The calls follow the order of the story: opening lines, open dialog, closing lines,
    // completed dialog. A quest that first arrives completed gets both sets of lines but only the
    // completed dialog, since TryShowQuest refuses a state that does not match the quest.
    TryShowDialogsWithId(*quest, SHOW_TIME_START, dialogsTemplate);
    TryShowQuest(quest, questDialog, false);
    if (!quest->IsCompleted) return;
    TryShowDialogsWithId(*quest, SHOW_TIME_FINISH, dialogsTemplate);
    TryShowQuest(quest, questDialog, true);
}

void QuestsCacheService::TryShowDialogsWithId(const SubclassMissionQuest& quest,
                                              const std::string& dialogsShowTime,
                                              engine::GameObject* dialogsTemplate) {
    DataStorageService& storage = DataStorageService::Instance();
    const std::string key = GetQuestDialogId(quest, dialogsShowTime);
    if (storage.Get(key, false, false)) return;
    // Set before the lines are filtered, so a quest without lines for this moment is also marked
    // and not looked through again.
    storage.Set(key, true, false);
    std::vector<SubclassDialogs> lines;
    for (const SubclassDialogs& line : quest.Dialogs)
        if (line.ShowTime == dialogsShowTime) lines.push_back(line);
    if (lines.empty()) return;
    ShowDialogs(lines, dialogsTemplate);
}

void QuestsCacheService::ShowDialogs(const std::vector<SubclassDialogs>& dialogs,
                                     engine::GameObject* dialogsTemplate) {
    if (!dialogsTemplate) return;
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    engine::Transform* copy =
        FullscreenCreator::Create<engine::Transform>(dialogsTemplate, canvas ? canvas->transform() : nullptr);
    engine::GameObject* window = copy->gameObject();
    // The copy waits inactive until the window service shows it. The handler below is attached
    // while it is off, so the first enable is the actual showing.
    window->SetActive(false);
    const engine::Ref<engine::GameObject> weak(window);
    // Only the first enable sets up the player; switching the window off and on again does not
    // restart the lines.
    rx::AddTo(engine::LifecycleTrigger::Of(*window).OnEnableAsObservable().Take(1).Subscribe(
                  [weak, dialogs](rx::Unit) {
                      if (!weak) return;
                      VDialogs* player = weak->GetComponent<VDialogs>();
                      if (!player) {
                          engine::Object::Destroy(weak.Get());
                          return;
                      }
                      // The window is destroyed at the player's first signal. The subscription is
                      // tied to the window, so it ends if the window goes away earlier.
                      rx::AddTo(player->Setup(dialogs).Take(1).Subscribe([weak](rx::Unit) {
                          if (weak) engine::Object::Destroy(weak.Get());
                      }),
                                *weak);
                  }),
              *window);
    WindowsService::Instance().ShowWindow(window, WindowsService::FIRST_LEVEL, true, "", false);
}

bool QuestsCacheService::TryShowQuest(const MissionQuest& quest, QuestDialogPresenter* questDialog,
                                      bool isCompleted) {
    // The open dialog is only for an open quest and the completed dialog only for a completed one.
    if (!quest || isCompleted != quest->IsCompleted) return false;
    DataStorageService& storage = DataStorageService::Instance();
    // Open and completed have separate flags, so a quest can be announced once in each state.
    const std::string key = GetQuestShowId(*quest, BoolText(isCompleted));
    if (storage.Get(key, false, false)) return false;
    storage.Set(key, true, false);
    if (!questDialog) return false;
    engine::GameObject* container = engine::GameObject::Find(WINDOWS_CONTAINER);
    QuestDialogPresenter* copy =
        FullscreenCreator::Create(questDialog, container ? container->transform() : nullptr);
    engine::GameObject* window = copy->gameObject();
    window->SetActive(false);
    const engine::Ref<QuestDialogPresenter> weak(copy);
    // The window may be shown later, so it keeps its own copy of the quest as it was when queued,
    // unaffected by later updates of the cache.
    const SubclassMissionQuest shown = *quest;
    rx::AddTo(engine::LifecycleTrigger::Of(*window).OnEnableAsObservable().Take(1).Subscribe(
                  [weak, shown](rx::Unit) {
                      // The dialog is filled at its first enable, so the sound that Process plays
                      // comes when the window appears and not when it is queued.
                      if (weak) weak->Process(shown);
                  }),
              *window);
    WindowsService::Instance().ShowWindow(window, WindowsService::FIRST_LEVEL, false, "", false);
    return true;
}
