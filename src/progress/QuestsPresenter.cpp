/*
 * Runs the quest window, with its tabs for missions, daily quests, orders and achievements. Quest
 * lists come from the shared quest cache: binders turn its daily and order collections into rows,
 * and add, replace and remove events keep the detail panes in step. Clicks go through the quest
 * remembered for each tab, then to the server in a batch, and the answer changes the cache, which
 * in turn updates the window. The one-time wiring is done on the first enable and held until
 * destruction, while tab choice and badges are refreshed on each enable. Achievements take a
 * separate path: their blocks are rebuilt whole and their tiles are matched to records by
 * position.
 */
#include "progress/QuestsPresenter.h"

#include <algorithm>
#include <cstdint>

#include "core/audio/InterfaceSound.h"
#include "core/caches/MapCacheService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "core/time/TimeSpan.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ProfileGetQuestRewardResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "progress/IMapCompanyView.h"
#include "progress/IQuestNotices.h"
#include "progress/QuestActionButtonHelper.h"
#include "progress/RewardTiles.h"
#include "progress/VAchievementGroupNew.h"
#include "rx/Rx.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/hooks/ITownActions.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/time/TimeHelper.h"
#include "ui/windows/SceneTransition.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// Joins two subscriptions into one, because a row setup hands back a single disposable. The lambda
// is mutable since it disposes the copies it captured.
rx::Disposable Both(rx::Disposable a, rx::Disposable b) {
    return rx::Disposable::Create([a, b]() mutable {
        a.Dispose();
        b.Dispose();
    });
}

// The first letter of a notice key. An unknown type gives the zero character, which Key tests for
// before building a key.
char Letter(const std::string& type) {
    if (type == "daily") return 'd';
    if (type == "mission") return 'm';
    if (type == "order") return 'o';
    return '\0';
}

// The key under which a quest is looked up among the unseen ones: type "daily" with qid "17" gives
// "d17". Quests of an unknown type share one key, whose first letter matches none of the tab
// letters in SetTabBadges.
std::string Key(const SubclassBaseQuest& quest) {
    const char letter = Letter(quest.Type);
    return letter ? std::string(1, letter) + quest.Qid : std::string("unknown_type");
}

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// With no notice service installed the list is empty, so the badges built from it show nothing
// new.
std::vector<std::string> NotSeen() {
    const auto notices = IQuestNotices::Installed();
    return notices ? notices->GetNotSee() : std::vector<std::string>{};
}

void SeeQuest(const SubclassBaseQuest& quest) {
    if (const auto notices = IQuestNotices::Installed()) notices->SeeQuest(quest);
}

}  // namespace

bool QuestsPresenter::Open() {
    QuestsPresenter* window = engine::Object::FindObjectOfType<QuestsPresenter>(true);
    if (!window) return false;
    WindowsService::Instance().ShowWindow(window->gameObject(), WindowsService::ZERO_LEVEL);
    return true;
}

// Returns null both for a tab that never had a selection and for one whose selection was cleared
// to null, so callers need a single check. The lookup uses find and adds no entry to the map.
QuestsPresenter::Quest QuestsPresenter::SelectedQuest(const std::string& tab) const {
    const auto found = _lastSelectedQuest.find(tab);
    return found == _lastSelectedQuest.end() ? nullptr : found->second;
}

// The order matters: the remembered tab is applied first, then the badges, and on the first enable
// FirstShow runs last and moves the window to the missions tab.
void QuestsPresenter::OnEnable() {
    InterfaceSound::Play("KestromAudio / Window");
    QuestsCacheService::Instance()
        .IsCompletedMissionQuest(std::vector<std::string>{DAILY_TAB_QUEST, ORDERS_TAB_QUEST})
        .Subscribe(
            engine::WhileAlive(this, [](QuestsPresenter& me, const std::vector<bool>& completed) {
                // The answers are read in the order of the ids asked for: index 0 decides the
                // daily tab and index 1 the orders tab. A shorter answer leaves both tabs as they
                // are.
                if (completed.size() < 2) return;
                me.ShowTab(me._dailyTabNotice.Get(), true, completed[0]);
                me.ShowTab(me._ordersTabNotice.Get(), false, completed[1]);
            }),
            [](std::exception_ptr error) { engine::Debug::LogException(error); })
        .AddTo(*this);
    ChangeTab(_lastTab);
    SetTabBadges();
    SetRowBadges();
    if (_orderDetail) _orderDetail->NoSelect();
    // A pending link is taken one frame later, after FirstShow has made its own tab choice. Taken
    // at once, a link to the daily tab would be overwritten by the switch to missions on the first
    // opening.
    rx::NextFrame()
        .Subscribe(engine::WhileAlive(this, [](QuestsPresenter& me, rx::Unit) {
            me.TakePendingDeepLink();
        }))
        .AddTo(*this);
    // FirstShow adds subscriptions that OnDisable does not drop, so a second run would make the
    // handlers answer twice.
    if (!_initialized) {
        _initialized = true;
        FirstShow();
    }
}

void QuestsPresenter::FirstShow() {
    if (const BuildingsService::Building* hall =
            BuildingsService::Instance().Buildings().Find(BuildingsService::TOWN_HALL_ID);
        hall && *hall && _title)
        _title->SetKeyLocalization((*hall)->Name.Value());

    auto& cache = QuestsCacheService::Instance();
    // The row callbacks belong to the binders and hold the window through this reference, which
    // they test before use. If the window has gone they return an empty disposable.
    engine::Ref<QuestsPresenter> self(this);
    if (_dailyContainer) {
        _dailyBinder =
            std::make_unique<CollectionInstantiator<VDailyquestElement, QuestsCacheService::DailyQuest>>();
        _dailyBinder->UpdateAndSubscribeReactive(
            *_dailyContainer, cache.DailyQuestItems(),
            [self](VDailyquestElement* row, const QuestsCacheService::DailyQuest& quest) {
                return self ? self->SetupDailyRow(*row, quest) : rx::Disposable::Empty();
            });
    }
    // A list that is empty from the start raises no remove event, so the panel for no orders has
    // to be shown here directly.
    if (cache.OrderQuestItems().Count() == 0) ShowNoOrders();
    if (_ordersContainer) {
        _orderBinder =
            std::make_unique<CollectionInstantiator<VOrderElement, QuestsCacheService::DailyOrder>>();
        _orderBinder->UpdateAndSubscribeReactive(
            *_ordersContainer, cache.OrderQuestItems(),
            [self](VOrderElement* row, const QuestsCacheService::DailyOrder& order) {
                return self ? self->SetupOrderRow(*row, order) : rx::Disposable::Empty();
            });
    }

    // Shared by the add and replace events: the mission that has just come in takes over the
    // detail pane and the tab's selection. Two particular missions also reveal a tab on arrival,
    // whereas OnEnable decides the tabs by completed missions.
    auto missionArrived =
        engine::WhileAlive(this, [](QuestsPresenter& me, const QuestsCacheService::MissionQuest& quest) {
            if (!quest) return;
            if (me._missionsDetail) me._missionsDetail->Setup(*quest);
            me._lastSelectedQuest[TAB_MISSIONS] = quest;
            if (quest->Qid == ORDERS_TAB_QUEST) me.ShowTab(me._dailyTabNotice.Get(), true, true);
            if (quest->Qid == ORDERS_TAB_ARRIVAL_QUEST) me.ShowTab(me._ordersTabNotice.Get(), false, true);
        });
    _subscriptions.Add(cache.MissionQuestItems().ObserveAdd().Subscribe(
        [missionArrived](const rx::CollectionAddEvent<QuestsCacheService::MissionQuest>& e) {
            missionArrived(e.Value);
        }));
    _subscriptions.Add(cache.MissionQuestItems().ObserveReplace().Subscribe(
        [missionArrived](const rx::CollectionReplaceEvent<QuestsCacheService::MissionQuest>& e) {
            missionArrived(e.NewValue);
        }));
    // When an order leaves, the selection is dropped whichever order was selected. The count is
    // read from the cache at that moment, so the removal of the last order brings up the panel for
    // no orders.
    _subscriptions.Add(cache.OrderQuestItems().ObserveRemove().Subscribe(engine::WhileAlive(
        this, [](QuestsPresenter& me, const rx::CollectionRemoveEvent<QuestsCacheService::DailyOrder>&) {
            if (QuestsCacheService::Instance().OrderQuestItems().Count() == 0) me.ShowNoOrders();
            me.ClearOrderSelection();
        })));

    // Missions and orders share these detail-pane handlers, while daily quests have buttons on
    // their own rows. The map handler looks up the tab and its quest at the time of the click, not
    // at the time of wiring.
    for (VQuestDetailView* detail : {static_cast<VQuestDetailView*>(_missionsDetail.Get()),
                                     static_cast<VQuestDetailView*>(_orderDetail.Get())}) {
        if (!detail) continue;
        _subscriptions.Add(
            detail->OnClickReward().Add(engine::WhileAlive(this, &QuestsPresenter::OnRewardClickHandle)));
        _subscriptions.Add(detail->OnClickGotoMap().Add(engine::WhileAlive(this, [](QuestsPresenter& me) {
            if (!me._lastTab) return;
            if (Quest quest = me.SelectedQuest(*me._lastTab)) me.OnGotoMapHandle(*quest);
        })));
        _subscriptions.Add(detail->OnClickGotoBuilding().Add(
            engine::WhileAlive(this, &QuestsPresenter::OnGotoBuildingHandle)));
    }

    _window = gameObject()->GetComponent<VWindowAnimation>();
    if (_window)
        _closed = _window->OnClosed().Add(engine::WhileAlive(this, &QuestsPresenter::OnClosed));

    // Missions and daily quests count as seen by the whole tab once its toggle has been on. Orders
    // are not in this list because SetupOrderRow marks them one at a time as they are selected.
    for (auto [badge, tab] :
         {std::pair{_dailyTabNotice.Get(), TAB_DAILY}, std::pair{_missionsTabNotice.Get(), TAB_MISSIONS}}) {
        engine::Toggle* toggle = TabToggle(badge);
        if (!toggle) continue;
        const std::string name = tab;
        const auto listener = toggle->onValueChanged().AddListener(
            engine::WhileAlive(this, [name](QuestsPresenter& me, bool isOn) {
                if (isOn) me._seeTabs.insert(name);
            }));
        // Disposal happens in OnDestroy, when the toggle may already be gone, so the listener is
        // removed through a reference that is tested first.
        engine::Ref<engine::Toggle> held(toggle);
        _subscriptions.Add(rx::Disposable::Create([held, listener] {
            if (held) held->onValueChanged().RemoveListener(listener);
        }));
    }
    ChangeTab(std::string(TAB_MISSIONS));
}

// Opened tabs are reported as seen when the window is disabled, not when they are opened. Their
// quests therefore still count as new while the player is looking at them.
void QuestsPresenter::OnDisable() {
    MarkSeenTabs();
}

// The first-show subscriptions and the binders live through disabling and end here.
void QuestsPresenter::OnDestroy() {
    if (_dailyBinder) _dailyBinder->Dispose();
    if (_orderBinder) _orderBinder->Dispose();
    _dailyBinder.reset();
    _orderBinder.reset();
    _subscriptions.Dispose();
    _achievementSubscriptions.Dispose();
    _closed.Dispose();
}

engine::Toggle* QuestsPresenter::TabToggle(UIWithNotice* badge) const {
    return badge ? badge->gameObject()->GetComponent<engine::Toggle>() : nullptr;
}

// The flag picks which object is switched: the badge's parent, or the badge's own object as for
// the orders tab. If the parent is missing, nothing changes.
void QuestsPresenter::ShowTab(UIWithNotice* badge, bool parentObject, bool visible) {
    if (!badge) return;
    engine::Transform* tab = parentObject ? badge->transform()->parent() : badge->transform();
    if (tab) tab->gameObject()->SetActive(visible);
}

// Records the tab before doing anything else, because the reward, map and building handlers use it
// to find their quest. A null tab is recorded too and ends the work there.
void QuestsPresenter::ChangeTab(const std::optional<std::string>& tab) {
    _lastTab = tab;
    if (!tab) return;
    auto& cache = QuestsCacheService::Instance();
    if (*tab == TAB_MISSIONS) {
        // With no missions the window falls back to the daily tab: the toggles are swapped, the
        // missions tab is hidden and the remembered tab is corrected. It also keeps the index 0
        // read below within range.
        if (cache.MissionQuestItems().Count() == 0) {
            if (engine::Toggle* daily = TabToggle(_dailyTabNotice.Get())) daily->SetIsOn(true);
            if (engine::Toggle* missions = TabToggle(_missionsTabNotice.Get())) missions->SetIsOn(false);
            ShowTab(_missionsTabNotice.Get(), true, false);
            _lastTab = TAB_DAILY;
            return;
        }
        // The cache keeps completed missions first, so a completed one is selected before those
        // still in progress.
        const QuestsCacheService::MissionQuest first = cache.MissionQuestItems()[0];
        _lastSelectedQuest[TAB_MISSIONS] = first;
        if (_missionsDetail && first) _missionsDetail->Setup(*first);
    } else if (*tab == TAB_DAILY) {
        if (!_dailyBinder) return;
        for (const auto& link : _dailyBinder->Links()) {
            const auto& quest = link->Model();
            // A record with an empty qid stands for a waiting slot. Its countdown is set again
            // each time the tab is chosen, while rows with a real quest are left alone.
            if (quest && quest->Qid.empty())
                if (VDailyquestElement* row = link->View()) row->SetTimeToReset(quest->TimeToReset);
        }
    } else if (*tab == TAB_ACHIVIEMENTS) {
        // An achievement that is already selected is kept. Otherwise the first group with both
        // records and tiles is expanded and its first tile selected.
        if (_lastSelectedAchiv) return;
        for (auto& block : _achivHelperListContainers) {
            if (block.AchievementsToggles.Achievements.empty() || block.AchievementsToggles.Toggles.empty())
                continue;
            if (block.Expander) block.Expander->SetExpand(true);
            VAchievementToggleItem* tile = block.AchievementsToggles.Toggles.front().Get();
            if (!tile) return;
            // The selected achievement is cleared on closing without touching this toggle group,
            // so the tile may still be on. Turning it off first makes the next call a real change,
            // which OnAchievementTile needs to record the selection again.
            if (tile->IsSelected() && _achivToggleGroup) _achivToggleGroup->SetAllTogglesOff();
            tile->SetIsSelected(true);
            return;
        }
    }
}

// A tab is marked new when at least one unseen key starts with its letter. With the keys "d17" and
// "o4", the daily and orders tabs are marked and missions is not.
void QuestsPresenter::SetTabBadges() {
    const std::vector<std::string> keys = NotSeen();
    auto state = [&keys](char letter) {
        const bool any = std::any_of(keys.begin(), keys.end(), [letter](const std::string& key) {
            return !key.empty() && key[0] == letter;
        });
        return any ? NotificationState::New : NotificationState::Nothing;
    };
    if (_dailyTabNotice) _dailyTabNotice->Setup(state('d'));
    if (_missionsTabNotice) _missionsTabNotice->Setup(state('m'));
    if (_ordersTabNotice) _ordersTabNotice->Setup(state('o'));
}

// Rows need the full key to match, not just the letter: with "d17" unseen, the daily row with qid
// "17" is marked and the one with qid "18" is not.
void QuestsPresenter::SetRowBadges() {
    const std::vector<std::string> keys = NotSeen();
    auto state = [&keys](const SubclassBaseQuest& quest) {
        return Contains(keys, Key(quest)) ? NotificationState::New : NotificationState::Nothing;
    };
    if (_dailyBinder)
        for (const auto& link : _dailyBinder->Links()) {
            const auto& quest = link->Model();
            VDailyquestElement* row = link->View();
            if (!quest || quest->Qid.empty() || !row) continue;
            if (UIWithNotice* notice = row->Notice()) notice->Setup(state(*quest));
        }
    if (_orderBinder)
        for (const auto& link : _orderBinder->Links()) {
            VOrderElement* row = link->View();
            if (link->Model() && row && row->Notice()) row->Notice()->Setup(state(*link->Model()));
        }
}

// Hides the parent of the order detail, and so the whole pane, and puts the panel in its place.
// SetupOrderRow reverses this when an order row is set up.
void QuestsPresenter::ShowNoOrders() {
    if (_orderDetail && _orderDetail->transform()->parent())
        _orderDetail->transform()->parent()->gameObject()->SetActive(false);
    if (_noOrdersPanel) _noOrdersPanel->SetActive(true);
    if (_ordersResetTime)
        _ordersResetTime->SetText(
            TimeHelper::TimeSpanToDD_HH_MM(TimeSpan(0, 0, 0, QuestsCacheService::Instance().OrderResetTime),
                                           TimeFormatOutput::Day_Hour_Minute));
}

void QuestsPresenter::ClearOrderSelection() {
    if (_orderDetail) _orderDetail->NoSelect();
    if (_questToggleGroup) _questToggleGroup->SetAllTogglesOff();
    _lastSelectedQuest[TAB_ORDERS] = nullptr;
}

// A null record leaves the row untouched, and an empty qid shows the empty face with its
// countdown. Only a real quest returns live subscriptions, one for each of the row's two buttons.
rx::Disposable QuestsPresenter::SetupDailyRow(VDailyquestElement& row,
                                              const QuestsCacheService::DailyQuest& quest) {
    if (!quest) return rx::Disposable::Empty();
    if (quest->Qid.empty()) {
        row.SetIsEmpty(true);
        row.SetTimeToReset(quest->TimeToReset);
        return rx::Disposable::Empty();
    }
    row.SetIsEmpty(false);
    row.SetName(Localized(quest->Name));
    row.SetDescription(Localized(quest->Description));
    // The row shows the first task's progress and ignores further tasks, unlike an order row,
    // which adds them up. A quest without tasks leaves the progress as it was.
    if (!quest->Tasks.empty()) row.SetProgress(quest->Tasks[0].CurrentValue, quest->Tasks[0].ReachValue);
    row.SetIsCompleted(quest->IsCompleted);
    if (VColorButton* button = row.ActionButton()) QuestActionButtonHelper::SetState(*quest, *button);
    if (engine::Transform* rewards = row.RewardsContainer()) RewardTiles::Bind(*rewards, quest->Reward);

    // The quest must be stored as the daily selection before the handler runs, because
    // OnRewardClickHandle takes no argument and reads the selection of the current tab. Daily
    // quests are selected nowhere else. The captured pointer keeps the record alive even after it
    // leaves the cache.
    rx::Disposable reward = row.OnClickReward().Add(engine::WhileAlive(this, [quest](QuestsPresenter& me) {
        me._lastSelectedQuest[TAB_DAILY] = quest;
        me.OnRewardClickHandle();
    }));
    rx::Disposable gotoMap = row.OnClickGotoMap().Add(engine::WhileAlive(this, [quest](QuestsPresenter& me) {
        me.OnGotoMapHandle(*quest);
    }));
    return Both(std::move(reward), std::move(gotoMap));
}

rx::Disposable QuestsPresenter::SetupOrderRow(VOrderElement& row,
                                              const QuestsCacheService::DailyOrder& order) {
    if (!order) return rx::Disposable::Empty();
    // Matched by type and qid rather than by pointer, so another record of the same quest still
    // counts as selected and its new values reach the open detail pane.
    const Quest selected = SelectedQuest(TAB_ORDERS);
    if (_lastTab == std::optional<std::string>(TAB_ORDERS) && selected && selected->Type == order->Type &&
        selected->Qid == order->Qid) {
        SeeQuest(*order);
        SetTabBadges();
        if (_orderDetail) _orderDetail->Setup(*order);
    }
    // The first order to come in while the panel for no orders is up swaps the detail pane back
    // in.
    if (_noOrdersPanel && _noOrdersPanel->activeSelf()) {
        _noOrdersPanel->SetActive(false);
        if (_orderDetail && _orderDetail->transform()->parent())
            _orderDetail->transform()->parent()->gameObject()->SetActive(true);
    }
    row.SetName(Localized(order->Name));
    // Sums of the server's numbers: wider than the numbers themselves.
    std::int64_t cur = 0;
    std::int64_t max = 0;
    // Progress is the sum over all tasks: tasks at 3 of 10 and 5 of 5 show as 8 of 15.
    for (const auto& task : order->Tasks) {
        cur += task.CurrentValue;
        max += task.ReachValue;
    }
    row.SetProgress(cur, max);
    row.SetIsCompleted(order->IsCompleted);

    ListItemToggle* tile = row.ItemToggle();
    if (!tile) return rx::Disposable::Empty();
    engine::Ref<VOrderElement> rowRef(&row);
    return tile->OnValueChanged().Add(
        engine::WhileAlive(this, [rowRef, order](QuestsPresenter& me, ListItemToggle* changed) {
            // The event also comes when a tile is switched off, and that must not mark the order
            // as seen. The quest is reported as seen before the tab badges are set, because
            // SetTabBadges reads the unseen list again.
            if (!changed || !changed->IsSelected()) return;
            SeeQuest(*order);
            if (rowRef && rowRef->Notice()) rowRef->Notice()->Setup(NotificationState::Nothing);
            me.SetTabBadges();
            if (me._orderDetail) me._orderDetail->Setup(*order);
            me._lastSelectedQuest[TAB_ORDERS] = order;
        }));
}

// Takes the link that another screen left in the buildings service. It is cleared whether or not
// it was understood, so an unknown link is logged once and does not come back at the next opening.
void QuestsPresenter::TakePendingDeepLink() {
    auto& buildings = BuildingsService::Instance();
    const std::string link = buildings.ActionOpeningBuilding;
    if (link.empty()) return;
    if (link == TAB_DAILY) {
        if (engine::Toggle* daily = TabToggle(_dailyTabNotice.Get())) daily->SetIsOn(true);
        _lastTab = TAB_DAILY;
    } else {
        engine::Debug::LogWarning(CompositeFormat::Format(DEEP_LINK_WARNING, {link}));
    }
    buildings.ActionOpeningBuilding.clear();
}

// Forgetting the achievement lets ChangeTab pick the first tile again at the next visit to that
// tab.
void QuestsPresenter::OnClosed() {
    if (_orderDetail) _orderDetail->NoSelect();
    if (_questToggleGroup) _questToggleGroup->SetAllTogglesOff();
    _lastSelectedAchiv = nullptr;
}

// Reports the quests held now, not those present when the tab was opened. Null entries, which are
// empty daily slots, are skipped. The set is cleared even without a notice service, so each
// showing of the window starts fresh.
void QuestsPresenter::MarkSeenTabs() {
    const auto notices = IQuestNotices::Installed();
    if (notices) {
        auto& cache = QuestsCacheService::Instance();
        if (_seeTabs.count(TAB_MISSIONS)) {
            std::vector<SubclassBaseQuest> quests;
            for (const auto& quest : cache.MissionQuestItems())
                if (quest) quests.push_back(*quest);
            notices->SeeQuests(quests);
        }
        if (_seeTabs.count(TAB_DAILY)) {
            std::vector<SubclassBaseQuest> quests;
            for (const auto& quest : cache.DailyQuestItems())
                if (quest) quests.push_back(*quest);
            notices->SeeQuests(quests);
        }
    }
    _seeTabs.clear();
}

void QuestsPresenter::OnClickTuttorial() {
    TutorialSplashes::Show();
}

// Fills the pane again after the server refuses a reward. Daily quests have no detail pane, so
// nothing happens for them.
void QuestsPresenter::RestoreDetail(const std::string& tab, const Quest& quest) {
    if (!quest) return;
    if (tab == TAB_MISSIONS && _missionsDetail) _missionsDetail->Setup(*quest);
    if (tab == TAB_ORDERS && _orderDetail) _orderDetail->Setup(*quest);
}

void QuestsPresenter::OnRewardClickHandle() {
    if (!_lastTab) return;
    // Tab and quest are copied at the click, so switching tabs before the answer comes cannot
    // redirect the claim.
    const std::string tab = *_lastTab;
    if (tab != TAB_MISSIONS && tab != TAB_DAILY && tab != TAB_ORDERS) return;
    const Quest quest = SelectedQuest(tab);
    // No quest is selected (an order tab with nothing chosen): nothing to claim.
    if (!quest) return;
    engine::Ref<QuestsPresenter> self(this);
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [self, tab, quest]() -> rx::Observable<MainServerService::BatchRecords> {
            auto& server = MainServerService::Instance();
            // The requests made before BatchEnd belong to one batch, so the reward and the
            // optional town refresh go out together.
            server.BatchStart();
            // The cache and the inventory follow the server's answer even when the window
            // has gone meanwhile.
            ServerRequest::ProfileGetQuestReward(quest->Type, quest->Qid)
                .Subscribe(
                    [tab, quest](const ProfileGetQuestRewardResponse& answer) {
                        InventoryService::Instance().AddRewardItems(answer.Reward);
                        // Removing a claimed order raises the remove event that clears the order
                        // selection and may bring up the panel for no orders. A claimed daily
                        // quest is not removed here.
                        if (tab != TAB_DAILY) QuestsCacheService::Instance().DeleteQuest(*quest);
                    },
                    [](std::exception_ptr) {});
            // This one mission also asks for the town's state in the same batch, so buildings and
            // decorations are updated along with its reward.
            if (quest->Type == "mission" && quest->Qid == TOWN_VIEW_QUEST)
                ServerRequest::ProfileTownView().Subscribe(
                    [](const ProfileTownViewResponse& town) {
                        BuildingsService::Instance().UpdateBuildings(town.Buildings);
                        BuildingsService::Instance().UpdateDecorations(town.Decorations);
                    },
                    [](std::exception_ptr) {});
            // A server refusal is caught only to restore the detail pane, then thrown on so that
            // the request chain still sees the failure. Other errors pass through without
            // restoring the pane.
            return server.BatchEnd().Catch<ServerMessageException>(
                [self, tab, quest](const ServerMessageException& refusal) {
                    if (self) self->RestoreDetail(tab, quest);
                    return rx::Observable<MainServerService::BatchRecords>::Throw(
                        std::make_exception_ptr(refusal));
                });
        },
        *this, nullptr);
}

// Gathers the places of the unfinished tasks for the map to highlight. This is done before the
// window is looked at, so the highlights are set even when there is no window to close.
void QuestsPresenter::OnGotoMapHandle(const SubclassBaseQuest& quest) {
    std::vector<SubclassFromMissions> missions;
    for (const auto& task : quest.Tasks)
        if (!task.Completed)
            missions.insert(missions.end(), task.TaskLocations.FromMissions.begin(),
                            task.TaskLocations.FromMissions.end());
    MapCacheService::Instance().SetMissionsToHiglight(missions);
    if (!_window) return;
    // The handler needs its own subscription in order to end it, so the subscription sits in a
    // shared holder that exists before the handler does. Without this one-time removal, every
    // later closing of the window would lead to the map again.
    auto once = std::make_shared<rx::Disposable>();
    *once = _window->OnClosed().Add([once] {
        once->Dispose();
        if (engine::SceneManager::GetActiveScene().name() == MAP_SCENE) {
            if (auto* map = engine::Object::FindObjectOfType<IMapCompanyView>()) map->UpdateCurrentCompany();
        } else {
            SceneTransition::LoadBehindLoadingScreen(MAP_SCENE);
        }
    });
    // Must come after the handler is added, since the move to the map starts from the closed
    // event.
    _window->CloseHandle();
}

void QuestsPresenter::OnGotoBuildingHandle() {
    // From the orders tab the selected order names its building; otherwise the mission.
    const Quest quest =
        SelectedQuest(_lastTab == std::optional<std::string>(TAB_ORDERS) ? TAB_ORDERS : TAB_MISSIONS);
    if (!quest) return;
    // The first building place over the tasks: the button shows this face when any task
    // names one, not only the first.
    std::string building;
    for (const auto& task : quest->Tasks)
        if (building.empty() && !task.TaskLocations.FromBuilding.empty())
            building = task.TaskLocations.FromBuilding.front();
    if (building.empty()) return;
    // Stored before the town is called or its scene loaded, because the name travels through this
    // field and not as an argument.
    BuildingsService::Instance().ActionOpeningBuilding = building;
    // Away from the map, the town in the current scene is told at once and the window closes. On
    // the map the town scene has to be loaded first, and the name waits in the service.
    if (engine::SceneManager::GetActiveScene().name() != MAP_SCENE) {
        if (auto* town = engine::Object::FindObjectOfType<ITownActions>()) town->ActionOpeningBuilding();
        if (_window) _window->CloseHandle();
        return;
    }
    SceneTransition::LoadBehindLoadingScreen(TOWN_SCENE);
}

void QuestsPresenter::GenerateAchievements() {
    // Old tile and expander handlers are dropped before the rebuild, or they would go on answering
    // beside the new ones. Clear leaves the container open for the additions below, whereas
    // OnDestroy disposes it for good.
    _achievementSubscriptions.Clear();
    _achivHelperListContainers.clear();
    auto& cache = QuestsCacheService::Instance();
    if (!_achievementsContainer || !cache.Groups()) return;
    engine::Ref<QuestsPresenter> self(this);
    CollectionInstantiator<>::Update<VAchievementGroupNew>(
        *_achievementsContainer, *cache.Groups(),
        [self, &cache](VAchievementGroupNew* view, const SubclassAchievementGroups& group) {
            if (!self) return;
            QuestBlockConteiner block;
            block.Type = group.Group;
            block.Expander = view->Expander();
            if (VExpander* expander = view->Expander()) expander->SetName(Localized(group.Name));
            view->SetDescription(Localized(group.Description));
            // The group's records keep their cache order and the tiles are built from this same
            // list. OnAchievementTile relies on that when it turns a tile's position into a
            // record.
            for (const auto& achievement : cache.AchievementItems())
                if (achievement && achievement->Group == group.Group)
                    block.AchievementsToggles.Achievements.push_back(achievement);
            int completed = 0;
            if (engine::Transform* tiles = view->Container()) {
                const std::string key = group.Group;
                // The block and the counter are captured by reference because the tiles are built
                // during this call. The click handlers outlive it, so they hold copies of the
                // group key and the window reference.
                CollectionInstantiator<>::Update<VAchievementToggleItem>(
                    *tiles, block.AchievementsToggles.Achievements,
                    [self, &block, &completed, key](
                        VAchievementToggleItem* tile,
                        const std::shared_ptr<SubclassAchievements>& achievement) {
                        block.AchievementsToggles.Toggles.emplace_back(tile);
                        if (achievement->IsCompleted) ++completed;
                        // Three cases: no border while unfinished, the progress border when
                        // completed but not yet rewarded, and the complete border once the reward
                        // is taken.
                        tile->SetBorder(!achievement->IsCompleted ? nullptr
                                        : achievement->IsRewarded ? self->_achivBorderComplete
                                                                  : self->_achivBorderProgress);
                        tile->SetComplete(achievement->IsCompleted && achievement->IsRewarded);
                        tile->SetProgress(achievement->IsCompleted);
                        self->_achievementSubscriptions.Add(
                            tile->OnValueChanged().Add([self, key](ListItemToggle* changed) {
                                if (self)
                                    self->OnAchievementTile(key,
                                                            static_cast<VAchievementToggleItem*>(changed));
                            }));
                    });
            }
            if (VExpander* expander = view->Expander()) {
                expander->SetListCount(2);
                self->_achievementSubscriptions.Add(
                    expander->OnValueChanged().Add([self](VExpander* changed) {
                        if (self) self->OnExpander(changed);
                    }));
            }
            // Counts completed achievements whether or not their reward was taken: 3 completed out
            // of 5 reads "3/5". It has to follow the tile pass that does the counting.
            view->SetProgress(std::to_string(completed) + "/" +
                              std::to_string(block.AchievementsToggles.Achievements.size()));
            self->_achivHelperListContainers.push_back(std::move(block));
        });
}

// Finds the record by the tile's place among its siblings, so the container's children must stay
// in record order. A position outside the list leaves the earlier selection standing.
void QuestsPresenter::OnAchievementTile(const std::string& group, VAchievementToggleItem* tile) {
    if (!tile || !tile->IsSelected()) return;
    for (const auto& block : _achivHelperListContainers) {
        if (block.Type != group) continue;
        const int position = tile->transform()->GetSiblingIndex();
        if (position >= 0 && position < static_cast<int>(block.AchievementsToggles.Achievements.size()))
            _lastSelectedAchiv = block.AchievementsToggles.Achievements[static_cast<std::size_t>(position)];
        return;
    }
}

// Opening a group keeps an existing selection. Otherwise the search starts at the changed group
// and wraps around: with 4 groups and a change in index 2, the order is 2, 3, 0, 1. Closed groups
// and groups without tiles are passed over, so closing one moves the selection to the next open
// group.
void QuestsPresenter::OnExpander(VExpander* expander) {
    if (expander && expander->Expand() && _lastSelectedAchiv) return;
    const int count = static_cast<int>(_achivHelperListContainers.size());
    int start = 0;
    for (int i = 0; i < count; ++i)
        if (_achivHelperListContainers[static_cast<std::size_t>(i)].Expander.Get() == expander) start = i;
    for (int step = 0; step < count; ++step) {
        auto& block = _achivHelperListContainers[static_cast<std::size_t>((start + step) % count)];
        if (block.AchievementsToggles.Toggles.empty() || !block.Expander || !block.Expander->Expand())
            continue;
        if (VAchievementToggleItem* tile = block.AchievementsToggles.Toggles.front().Get()) {
            tile->SetIsSelected(true);
            return;
        }
    }
    // Reached when no open group has a tile to select, so the toggles and the remembered
    // achievement are cleared together.
    if (_achivToggleGroup) _achivToggleGroup->SetAllTogglesOff();
    _lastSelectedAchiv = nullptr;
}

// The quoted names are what the visitor receives, and renaming a C++ member does not change them.
// The base class is visited first.
void QuestsPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_title", _title);
    visitor.Reference("_missionsDetail", _missionsDetail);
    visitor.Reference("_orderDetail", _orderDetail);
    visitor.Reference("_questToggleGroup", _questToggleGroup);
    visitor.Reference("_achivToggleGroup", _achivToggleGroup);
    visitor.Reference("_dailyContainer", _dailyContainer);
    visitor.Reference("_ordersContainer", _ordersContainer);
    visitor.Reference("_achievementsContainer", _achievementsContainer);
    visitor.Reference("_missionsTabNotice", _missionsTabNotice);
    visitor.Reference("_dailyTabNotice", _dailyTabNotice);
    visitor.Reference("_ordersTabNotice", _ordersTabNotice);
    visitor.Reference("_noOrdersPanel", _noOrdersPanel);
    visitor.Reference("_ordersResetTime", _ordersResetTime);
    visitor.Field("_achivBorderComplete", _achivBorderComplete);
    visitor.Field("_achivBorderProgress", _achivBorderProgress);
}
