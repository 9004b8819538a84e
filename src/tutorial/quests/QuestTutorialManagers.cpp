/*
 * Decides, quest by quest, which hint a new player sees, from the quest's state, the scene and the
 * stored step flags. A check starts with the case of a finished tutorial and then branches by
 * scene. As it repeats with every quest change, one-time steps are guarded by flags. Steps that
 * wait for a click, a toggle or a closing window are handlers: those from OnWindowClosed live as
 * long as the window, while the other subscriptions end with the manager.
 */
#include "tutorial/quests/QuestTutorialManagers.h"

#include "core/caches/MapCacheService.h"
#include "creatures/BarrackPresenter.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Toggle.h"
#include "progress/QuestsCacheService.h"
#include "progress/VDailyquestElement.h"
#include "rx/Observable.h"
#include "town/BuildingsService.h"
#include "tutorial/TutorialContainer.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using State = QuestTutorialManager::QuestState;

// The window's closed event; the handler stays with the window, whatever becomes of the
// manager that added it.
void OnWindowClosed(engine::Transform* window, std::function<void()> handler) {
    if (!window) return;
    auto* animation = window->gameObject()->GetComponent<VWindowAnimation>();
    if (!animation) return;
    // Bound to the window's object and not to _lifetime, so it still runs after DestroyManager. A
    // handler must therefore capture copies, never the manager.
    rx::AddTo(animation->OnClosed().Add(std::move(handler)), *window->gameObject());
}

// The toggle's value from now on: the handler runs once, at the first value that is on
// (at once when it is on already). Ends with `lifetime` or the toggle.
void WhenOn(engine::Toggle* toggle, rx::CompositeDisposable& lifetime, std::function<void()> handler) {
    if (!toggle) return;
    // A toggle that is on already needs no listener, so nothing is added to the lifetime.
    if (toggle->isOn()) return handler();
    const engine::Ref<engine::Toggle> watched(toggle);
    // The listener has to remove itself, but its id is known only when AddListener returns; the
    // shared slot lets it read the id later.
    auto id = std::make_shared<engine::UiEvent<bool>::ListenerId>(0);
    auto fired = std::make_shared<bool>(false);
    *id = toggle->onValueChanged().AddListener([watched, id, fired, handler](bool on) {
        // The mark is set before the handler runs, so a toggle change raised by the handler cannot
        // start it again.
        if (!on || *fired) return;
        *fired = true;
        if (engine::Toggle* t = watched.Get()) t->onValueChanged().RemoveListener(*id);
        handler();
    });
    // Removes the listener when the manager ends before the toggle was switched on.
    lifetime.Add(rx::Disposable::Create([watched, id] {
        if (engine::Toggle* t = watched.Get()) t->onValueChanged().RemoveListener(*id);
    }));
}

}  // namespace

void StartBattleTutorialManager::Check() {
    const State quest = MissionState(QUEST);
    if (quest == State::Done || ReadFlag(COMPLETED)) {
        // With the flag stored, the tutorial stays over even if the quest later leaves the cache
        // and reads as Absent.
        if (!ReadFlag(COMPLETED)) WriteFlag(COMPLETED);
        return DestroyManager();
    }
    if (quest != State::Open) return;
    if (SceneName() == MAP) {
        Once(ON_MAP_OPEN_MARKER, Steps._onMapOpenMarkerSplash);
        Arm(QuestTutorialPaths::MARKER_INFO, Steps._onMapStartBattleSplashes);
    } else if (SceneName() == TOWN) {
        if (!ReadFlag(ON_TOWN_CLOSE_BARRACK)) {
            // An armed container waits for its part to open, but this hint is for a barrack that
            // is open already, so Rearm registers it at once. The flag is written with the barrack
            // closed too, which gives the hint a single chance.
            engine::Transform* barrack = Part(QuestTutorialPaths::BARRACK);
            if (barrack && barrack->gameObject()->activeInHierarchy())
                Rearm(Arm(QuestTutorialPaths::BARRACK, {Steps._onTownCloseBarrackSplash}));
            WriteFlag(ON_TOWN_CLOSE_BARRACK);
        }
        Once(ON_TOWN_OPEN_MAP, Steps._onTownOpenMapSplash);
    }
}

void QuestsTutorialManager::Check() {
    if (MissionState(QUEST) == State::Done || ReadFlag(COMPLETED)) {
        if (!ReadFlag(COMPLETED)) WriteFlag(COMPLETED);
        return DestroyManager();
    }
    if (MissionState(QUEST) != State::Open || SceneName() != TOWN) return;
    engine::Transform* quests = Part(QuestTutorialPaths::QUESTS);
    if (!quests) return Warn(QuestTutorialPaths::QUESTS);
    // A copy, because the closed handler can outlive this manager and its Steps.
    const TutorialSplashInfo openBarrack = Steps._openBarrackSplash;
    // Each check that gets here adds a handler; the flag read inside keeps the barrack splash to
    // one showing.
    OnWindowClosed(quests, [openBarrack] {
        if (engine::Transform* left = Part(QuestTutorialPaths::TOWN_HALL_CLOSE_SPLASH)) {
            // Hidden first, so it leaves the screen whenever the destruction takes effect.
            left->gameObject()->SetActive(false);
            engine::Object::Destroy(left->gameObject());
        }
        // Read at the moment of closing, so a QUESTS_SHOWN written after this check still counts.
        if (ReadFlag(ON_TOWN_GO_TO_BARRACK) || !ReadFlag(QUESTS_SHOWN)) return;
        // The barrack is unlocked before the splash sends the player there.
        BuildingsService::Instance().SetBuildingLocked(BuildingsService::BARRACK_ID, false, "");
        Show(openBarrack);
        WriteFlag(ON_TOWN_GO_TO_BARRACK);
    });
}

// Leads through the town steps while the quest is Open, then through the battle steps on the map.
// ON_TOWN_CLOSE_BARRACK, written when a talent is learned, opens the map part;
// ON_MAP_START_BATTLE, written at its end, lets a later check complete the tutorial.
void LearnTalentTutorialManager::Check() {
    const State quest = MissionState(QUEST);
    if (quest == State::Done || ReadFlag(COMPLETED)) {
        // The battle steps on the map come first.
        if (!ReadFlag(COMPLETED) && !ReadFlag(ON_MAP_START_BATTLE)) return;
        if (!ReadFlag(COMPLETED)) WriteFlag(COMPLETED);
        return DestroyManager();
    }
    if (quest == State::Open) {
        if (SceneName() == MAP) {
            Once(ON_MAP_GO_TO_TOWN, Steps._openTownSplash);
        } else if (SceneName() == TOWN) {
            Once(ON_TOWN_GO_TO_BARRACK, Steps._openBarrackSplash);
            Arm(QuestTutorialPaths::BARRACK_BACKGROUND, {Steps._barrackSplashSwitchToTalents});
            Arm(QuestTutorialPaths::BARRACK_TALENTS, {Steps._barrackTalentsSplashSelectTalent});
            WatchTalents();
        }
        return;
    }
    // Only an Absent quest gets this far, as Done and Open have both returned above.
    if (ReadFlag(ON_MAP_START_BATTLE)) {
        WriteFlag(COMPLETED);
        return DestroyManager();
    }
    if (SceneName() == MAP && ReadFlag(ON_TOWN_CLOSE_BARRACK)) {
        Show(Steps._onMapOpenMarkerSplash);
        if (TutorialContainer* marker = Arm(QuestTutorialPaths::MARKER_INFO, Steps._onMapStartBattleSplashes))
            marker->SetContainerName(MARKER_CONTAINER_NAME);
        WriteFlag(ON_MAP_START_BATTLE);
    }
}

// Sets up two independent watches: one waits for a learned talent and points the way out, the
// other follows the player from the talents tab to the first cell.
void LearnTalentTutorialManager::WatchTalents() {
    // Once per manager: a second watch would show every step twice.
    if (_watchingTalents) return;
    // Set before the parts are looked up, so a part missing now is not looked for again by later
    // checks.
    _watchingTalents = true;
    if (engine::Transform* background = Part(QuestTutorialPaths::BARRACK_BACKGROUND))
        if (auto* barrack = background->gameObject()->GetComponentInParent<BarrackPresenter>(true))
            _lifetime.Add(
                barrack->OnTalentLearned.Add(engine::WhileAlive(this, [](LearnTalentTutorialManager& me) {
                    Show(me.Steps._closeBarrackSplash);
                    Show(me.Steps._openMapSplash);
                    WriteFlag(ON_TOWN_CLOSE_BARRACK);
                })));
    engine::Transform* tab = Part(QuestTutorialPaths::BARRACK_TALENTS_TAB);
    if (!tab) return Warn(QuestTutorialPaths::BARRACK_TALENTS_TAB);
    const engine::Ref<LearnTalentTutorialManager> self(this);
    WhenOn(tab->gameObject()->GetComponent<engine::Toggle>(), _lifetime, [self] {
        LearnTalentTutorialManager* me = self.Get();
        if (!me) return;
        // Looked up only once the tab is on, and not when the watch starts.
        engine::Transform* cell = Part(QuestTutorialPaths::FIRST_TALENT_CELL);
        if (!cell) return me->Warn(QuestTutorialPaths::FIRST_TALENT_CELL);
        // If the first cell is selected already, WhenOn runs at once and the learn splash follows
        // the tab directly.
        WhenOn(cell->gameObject()->GetComponent<engine::Toggle>(), me->_lifetime, [self] {
            if (self) Show(self->Steps._barrackTalentsSplashLearnIt);
        });
    });
}

// Tests the flag alone at first, because a Done quest still has work here: the shop's containers
// get their closing hints before COMPLETED is written.
void BuyPetTutorialManager::Check() {
    if (ReadFlag(COMPLETED)) return DestroyManager();
    const State quest = MissionState(QUEST);
    if (quest == State::Done) {
        engine::Transform* groups = Part(QuestTutorialPaths::SHOP_GROUPS);
        if (!groups) return engine::Debug::LogWarning(NO_GROUPS_WARNING);
        engine::Transform* pets = Part(QuestTutorialPaths::SHOP_PETS);
        if (!pets) return Warn(QuestTutorialPaths::SHOP_PETS);
        auto* petsContainer = pets->gameObject()->GetComponent<TutorialContainer>();
        // Uses the container already on the part, such as one armed while the quest was Open.
        // Without it COMPLETED stays unwritten, so the next check tries again.
        if (!petsContainer) return engine::Debug::LogWarning(NO_PETS_CONTAINER_WARNING);
        // Held by reference, since rearming the pets container below may destroy this one.
        const engine::Ref<TutorialContainer> groupsContainer(
            groups->gameObject()->GetComponent<TutorialContainer>());
        // The new set and the reset of the shown flag come before Rearm, which registers what the
        // container holds at that moment.
        petsContainer->SetSplashes(std::vector<TutorialSplashInfo>{Steps._shopSplashClosePetsGroup});
        petsContainer->ResetIsShownFlag();
        Rearm(petsContainer);
        if (TutorialContainer* container = groupsContainer.Get()) {
            container->SetSplashes(std::vector<TutorialSplashInfo>{Steps._shopSplashCloseShop});
            container->ResetIsShownFlag();
            Rearm(container);
        }
        const TutorialSplashInfo openTownHall = Steps._shopSplashOpenTownHall;
        OnWindowClosed(Part(QuestTutorialPaths::SHOP), [openTownHall] {
            if (ReadFlag(ON_TOWN_GO_TO_TOWN_HALL)) return;
            Show(openTownHall);
            WriteFlag(ON_TOWN_GO_TO_TOWN_HALL);
            // Lets the quests window show its set again when the player comes back to it.
            if (engine::Transform* quests = Part(QuestTutorialPaths::QUESTS))
                if (auto* container = quests->gameObject()->GetComponent<TutorialContainer>())
                    container->ResetIsShownFlag();
        });
        // The manager stays until its next check finds this flag. The shop handler belongs to the
        // window, so the town hall hint works after that as well.
        WriteFlag(COMPLETED);
        return;
    }
    if (quest != State::Open) return;
    if (SceneName() == MAP) {
        Once(ON_MAP_GO_TO_TOWN, Steps._openTownSplash);
    } else if (SceneName() == TOWN) {
        Once(ON_TOWN_GO_TO_SHOP, Steps._openShopSplash);
        Arm(QuestTutorialPaths::SHOP_GROUPS, {Steps._shopSplashOpenPets});
        Arm(QuestTutorialPaths::SHOP_PETS, {Steps._shopSplashBuyIceFairy});
    }
}

// Sets up the click watch on the map before it looks at the quest, then guides the player by the
// state of the daily quest.
void DailyQuestTutorialManager::Check() {
    if (SceneName() == MAP && !_waitsForGotoMap)
        if (engine::Transform* quests = Part(QuestTutorialPaths::QUESTS))
            if (auto* daily = quests->gameObject()->GetComponentInChildren<VDailyquestElement>(true)) {
                // Blocks a second subscription while one waits; the click clears it, so a later
                // check can subscribe again.
                _waitsForGotoMap = true;
                // Shared with the handler, which needs the subscription to end it but is created
                // before Add returns it.
                auto wait = std::make_shared<rx::Disposable>();
                *wait = daily->OnClickGotoMap().Add(
                    engine::WhileAlive(this, [wait](DailyQuestTutorialManager& me) {
                        wait->Dispose();
                        me._waitsForGotoMap = false;
                        // Tested at the click and not at the subscription, as the daily quest may
                        // have changed in between.
                        if (HoldsDaily(DAILY_QUEST, false) && !ReadFlag(OPEN_MARKER)) {
                            Show(me.Steps._splashOnMapOpenMarker);
                            WriteFlag(OPEN_MARKER);
                        }
                    }));
                _lifetime.Add(*wait);
            }
    const State quest = MissionState(QUEST);
    if (quest == State::Done || ReadFlag(COMPLETED)) {
        if (!ReadFlag(COMPLETED)) WriteFlag(COMPLETED);
        return DestroyManager();
    }
    if (quest != State::Open) return;
    // False both for an unfinished daily quest and for one not held; either way the player is led
    // to the town hall.
    const bool axe = HoldsDaily(DAILY_QUEST, true);
    if (!axe) {
        if (SceneName() == MAP)
            Once(ON_MAP_GO_TO_TOWN, Steps._openTownSplash);
        else if (SceneName() == TOWN)
            Once(ON_TOWN_GO_TO_TOWNHALL, Steps._shopSplashOpenTownHall);
        return;
    }
    // The quests hint on the map follows only after the player has been sent to town from there.
    if (SceneName() != MAP || !ReadFlag(ON_MAP_GO_TO_TOWN)) return;
    bool passed = false;
    for (const auto& [id, company] : MapCacheService::Instance().Companies())
        for (const auto& marker : company.Markers)
            if (marker.MarkerId == MARKER_ID) passed = marker.Pass;
    if (passed && !ReadFlag(ON_MAP_OPEN_QUESTS)) {
        Show(Steps._shopSplashOnMapOpenQuests);
        WriteFlag(ON_MAP_OPEN_QUESTS);
        // Counts the town hall hint as given, so it cannot follow this later step.
        WriteFlag(ON_TOWN_GO_TO_TOWNHALL);
    }
}

// Subscribes before the base start, so results delivered at once are in place for the first check.
// Results follow the order of the ids: index 0 is DAILY_QUESTS, index 1 is PVP, and a missing
// entry counts as not completed. The handler only stores them; the next check uses them.
void OpenChestTutorialManager::Start() {
    _lifetime.Add(
        QuestsCacheService::Instance()
            .IsCompletedMissionQuest(std::vector<std::string>{DAILY_QUESTS, PVP})
            .Subscribe(engine::WhileAlive(this,
                                          [](OpenChestTutorialManager& me, const std::vector<bool>& done) {
                                              me._IsQuest_6_Completed = done.size() > 0 && done[0];
                                              me._IsQuest_8_Completed = done.size() > 1 && done[1];
                                          }),
                       [](std::exception_ptr) {
                           // Both stay false: the chest steps wait for the quests.
                       }));
    QuestTutorialManager::Start();
}

void OpenChestTutorialManager::OnDestroy() {
    // Held apart from _lifetime, so the base does not dispose it.
    _subscriber.Dispose();
    QuestTutorialManager::OnDestroy();
}

void OpenChestTutorialManager::Check() {
    if (ReadFlag(COMPLETED)) return DestroyManager();
    // Drops the shop watch of the previous check, so at most one closed handler exists, and none
    // when this check does not lead.
    _subscriber.Clear();
    // The last case covers the time between the two quests: completed values of true and false
    // lead, while true and true do not by themselves.
    const bool leads = MissionState(QUEST) == State::Open || MissionState(DAILY_QUESTS) == State::Done ||
                       (_IsQuest_6_Completed && !_IsQuest_8_Completed);
    if (!leads) return;
    if (SceneName() == MAP) {
        Once(ON_MAP_GO_TO_TOWN, Steps._openTownSplash);
    } else if (SceneName() == TOWN) {
        Show(Steps._townSplashOpenShop);
        // Named before it gets its set, unlike the chests container below, which is given no name
        // here.
        Arm(QuestTutorialPaths::SHOP_GROUPS, {Steps._shopSplashOpenChestsGroup}, CHESTS_GROUP_CONTAINER_NAME);
        Arm(QuestTutorialPaths::SHOP_CHESTS, {Steps._shopSplashOpenChest});
        engine::Transform* shop = Part(QuestTutorialPaths::SHOP);
        auto* animation = shop ? shop->gameObject()->GetComponent<VWindowAnimation>() : nullptr;
        if (!animation) return Warn(QuestTutorialPaths::SHOP);
        // Closing the shop ends the tutorial, whether or not a chest was opened; the next check
        // then removes the manager.
        _subscriber.Add(animation->OnClosed().Add([] {
            if (!ReadFlag(COMPLETED)) WriteFlag(COMPLETED);
        }));
    }
}
