/*
 * Decides whether the quest badge shows something new, by comparing the keys of the current daily
 * quests and orders with a saved set of seen keys. The constructor loads the saved sets and
 * subscribes to the quest cache; from then on each change rebuilds the current keys and publishes
 * the badge state. Separate observers on the cache's lists drop seen keys of quests that were
 * completed, replaced or removed, and the next change notice saves the result. One shared instance
 * exists at a time, and Reset replaces it.
 */
#include "town/QuestsNotificationService.h"

#include <utility>

#include "engine/core/Singletons.h"
#include "town/NoticeStorage.h"
#include "town/SeenSetRule.h"

namespace {

struct ServiceSlot {
    std::shared_ptr<QuestsNotificationService> service;
};

std::shared_ptr<QuestsNotificationService>& Slot() {
    return engine::ResettableState<ServiceSlot>().service;
}

}  // namespace

QuestsNotificationService& QuestsNotificationService::Instance() {
    return *Shared();
}

std::shared_ptr<QuestsNotificationService> QuestsNotificationService::Shared() {
    if (!Slot()) Reset();
    return Slot();
}

void QuestsNotificationService::Reset() {
    // The slot is emptied before the old service is disposed, while the local pointer keeps the
    // old one alive until Dispose has returned.
    if (const auto old = std::exchange(Slot(), nullptr)) old->Dispose();
    auto fresh = std::shared_ptr<QuestsNotificationService>(new QuestsNotificationService());
    // The slot is filled before Install, so a call to Instance from there finds the new service
    // instead of starting another Reset.
    Slot() = fresh;
    IQuestNotices::Install(std::move(fresh));
}

void QuestsNotificationService::InstallCreator() {
    // Calling Instance is enough here: when there is no service yet, it goes through Reset, which
    // also installs the new one.
    IQuestNotices::SetCreator([] { Instance(); });
}

// The type's letter keeps equal ids of different types apart: id "17" gives "d17" for a daily
// quest and "m17" for a mission. The keys are saved, so another format would no longer match
// stored sets. Quests of any other type share one key.
std::string QuestsNotificationService::GetQuestHash(const SubclassBaseQuest& quest) {
    if (quest.Type == "daily") return "d" + quest.Qid;
    if (quest.Type == "mission") return "m" + quest.Qid;
    if (quest.Type == "order") return "o" + quest.Qid;
    return UNKNOWN_TYPE;
}

QuestsNotificationService::QuestsNotificationService() {
    _lastDailyAndOrderQuestsAfterLaunche =
        NoticeStorage::Load<std::set<std::string>>(LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY);
    _questsSee = NoticeStorage::Load<std::set<std::string>>(QUESTS_SEE_KEY);
    // Needs to be filled before UpdateNewDailyAndOrderQuests, which compares it with the saved
    // set. That method is called directly because QuestsChanged uses shared_from_this, which does
    // not work inside a constructor.
    _currentQuestsSet = CurrentSet();
    _questsChanged.Add(QuestsCacheService::Instance().OnQuestsChanged().Add([this] { QuestsChanged(); }));
    UpdateNewDailyAndOrderQuests();
    FollowCollections();
}

QuestsNotificationService::~QuestsNotificationService() {
    Dispose();
}

// Runs from Reset and again from the destructor. The flag matters in between: someone may still
// hold the old service, and it must no longer write to the storage.
void QuestsNotificationService::Dispose() {
    _disposed = true;
    _questsChanged.Dispose();
    _pruning.Dispose();
}

bool QuestsNotificationService::AvaliableNewDailyAndOrderQuestsAfterLaunche() {
    // Two conditions: the quests differ from the saved set, and the notice has not been switched
    // off. The setter changes just the second.
    return _avaliableNewDailyAndOrderQuestsAfterLaunche && _afterLaunche;
}

void QuestsNotificationService::SetAvaliableNewDailyAndOrderQuestsAfterLaunche(bool value) {
    _afterLaunche = value;
}

int QuestsNotificationService::ProccesingQuests() const {
    const auto& cache = QuestsCacheService::Instance();
    // All listed quests minus the completed ones: 3 daily, 2 missions and 1 order with 2 completed
    // give 4.
    return cache.DailyQuestItems().Count() + cache.MissionQuestItems().Count() +
           cache.OrderQuestItems().Count() - ComplitedQuests();
}

int QuestsNotificationService::ComplitedQuests() const {
    const auto& cache = QuestsCacheService::Instance();
    return cache.DailyCompletedQuestCount() + cache.MissionCompletedQuestCount() +
           cache.OrderCompletedQuestsCount();
}

void QuestsNotificationService::SeeQuest(const SubclassBaseQuest& quest) {
    // A quest already seen ends here, without a save or a badge update.
    if (_disposed || !_questsSee.insert(GetQuestHash(quest)).second) return;
    const auto alive = shared_from_this();
    NoticeStorage::Save(QUESTS_SEE_KEY, _questsSee);
    // The cached list is dropped before the badge is published, so a listener that calls GetNotSee
    // gets the new result.
    _cacheNotSee.reset();
    _avaliableQuests.SetValue(Rule());
}

void QuestsNotificationService::SeeQuests(const std::vector<SubclassBaseQuest>& quests) {
    if (_disposed) return;
    const auto alive = shared_from_this();
    // The whole batch costs one save and one badge update, however many quests it holds.
    for (const auto& quest : quests) _questsSee.insert(GetQuestHash(quest));
    NoticeStorage::Save(QUESTS_SEE_KEY, _questsSee);
    _cacheNotSee.reset();
    _avaliableQuests.SetValue(Rule());
}

std::vector<std::string> QuestsNotificationService::GetNotSee() {
    // Built on demand and kept until reset, so code that changes the seen or current keys must
    // reset it. Current d1, d2, o5 with d1 seen gives d2, o5.
    if (!_cacheNotSee) {
        _cacheNotSee.emplace();
        for (const auto& key : _currentQuestsSet)
            if (!_questsSee.contains(key)) _cacheNotSee->push_back(key);
    }
    return *_cacheNotSee;
}

std::vector<std::string> QuestsNotificationService::CurrentSet() const {
    std::vector<std::string> keys;
    std::set<std::string> held;
    const auto add = [&](const SubclassBaseQuest& quest) {
        std::string key = GetQuestHash(quest);
        // The set filters out duplicates while the vector keeps the order, dailies before orders.
        // Missions are not part of this list.
        if (held.insert(key).second) keys.push_back(std::move(key));
    };
    const auto& cache = QuestsCacheService::Instance();
    // Empty daily slots are skipped.
    for (const auto& daily : cache.DailyQuestItems())
        if (daily && !daily->Qid.empty()) add(*daily);
    for (const auto& order : cache.OrderQuestItems())
        if (order) add(*order);
    return keys;
}

NotificationState QuestsNotificationService::Rule() const {
    // Seen quests give no mark at all: this badge is never InProgress.
    return SeenSetRule::HasUnseen(_currentQuestsSet, _questsSee) ? NotificationState::New
                                                                 : NotificationState::Nothing;
}

void QuestsNotificationService::UpdateNewDailyAndOrderQuests() {
    const std::set<std::string> current(_currentQuestsSet.begin(), _currentQuestsSet.end());
    if (current != _lastDailyAndOrderQuestsAfterLaunche) {
        // Compared as sets, so a new order of the same quests is no change. From d1, o2 to d1, o3
        // the flag is raised; a list that became empty is saved without raising it.
        if (!current.empty()) _avaliableNewDailyAndOrderQuestsAfterLaunche = true;
        NoticeStorage::Save(LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY, _currentQuestsSet);
        _lastDailyAndOrderQuestsAfterLaunche = current;
    }
    _avaliableQuests.SetValue(Rule());
}

void QuestsNotificationService::QuestsChanged() {
    if (_disposed) return;
    // A listener of the badge may replace this service.
    const auto alive = shared_from_this();
    // Comes first because the cache may have swapped its list objects, and the observers must be
    // moved to the new ones.
    FollowCollections();
    _cacheNotSee.reset();
    _currentQuestsSet = CurrentSet();
    UpdateNewDailyAndOrderQuests();
    // If a listener has replaced this service, the old seen set must not overwrite what the new
    // one may have saved.
    if (_disposed) return;
    // The exchange clears the mark, so several removals during one merge lead to a single save.
    if (std::exchange(_needSaveSeeByRemove, false)) NoticeStorage::Save(QUESTS_SEE_KEY, _questsSee);
}

// Changes memory and sets a mark, nothing more; saving is left to QuestsChanged. A quest that
// returns later counts as unseen again.
void QuestsNotificationService::Unsee(const SubclassBaseQuest& quest) {
    if (_questsSee.erase(GetQuestHash(quest)) == 0) return;
    _needSaveSeeByRemove = true;
    _cacheNotSee.reset();
}

void QuestsNotificationService::FollowCollections() {
    const auto& cache = QuestsCacheService::Instance();
    // A copy shares its collection, so the same items mean the same collection.
    if (&_dailyItems.Items() == &cache.DailyQuestItems().Items() &&
        &_orderItems.Items() == &cache.OrderQuestItems().Items())
        return;
    _pruning.Clear();
    // Keeping the copies also keeps the observed collections alive, so the address comparison
    // above cannot mistake a new collection for an old one.
    _dailyItems = cache.DailyQuestItems();
    _orderItems = cache.OrderQuestItems();
    using Daily = QuestsCacheService::DailyQuest;
    using Order = QuestsCacheService::DailyOrder;
    // The cache edits its lists during a merge before it says the quests changed: these only
    // edit the seen set, and the quests-changed handler saves it.
    _pruning.Add(_dailyItems.ObserveReplace().Subscribe([this](const rx::CollectionReplaceEvent<Daily>& e) {
        if (!e.OldValue) return;
        // A mere update keeps the quest seen: d1 replaced by an unfinished d1 changes nothing. An
        // emptied slot, another quest such as d4, or a completed d1 drops the key d1.
        if (!e.NewValue || GetQuestHash(*e.NewValue) != GetQuestHash(*e.OldValue) || e.NewValue->IsCompleted)
            Unsee(*e.OldValue);
    }));
    _pruning.Add(_dailyItems.ObserveRemove().Subscribe([this](const rx::CollectionRemoveEvent<Daily>& e) {
        if (e.Value) Unsee(*e.Value);
    }));
    _pruning.Add(_orderItems.ObserveReplace().Subscribe([this](const rx::CollectionReplaceEvent<Order>& e) {
        // For orders, a replacement drops the old key when the new value is completed.
        if (e.OldValue && e.NewValue && e.NewValue->IsCompleted) Unsee(*e.OldValue);
    }));
    _pruning.Add(_orderItems.ObserveRemove().Subscribe([this](const rx::CollectionRemoveEvent<Order>& e) {
        if (e.Value) Unsee(*e.Value);
    }));
}
