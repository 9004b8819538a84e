/*
 * Carries a battle from its outcome to the next scene. The end atom and a join that finds one side
 * lost both set the same flag, so the result routine starts once; it opens the reward window and
 * waits until the map of rewards holds the player's own entry. Closing that window starts the
 * leave chain: loading screen, server leave, topic leave, scene load. A view or audio call may end
 * the controller, so it is held by Ref and tested again after such calls.
 */
#include "battle/BattleEnding.h"

#include <utility>

#include "battle/BattlePresenter.h"
#include "battle/IBattleView.h"
#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/BattleCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WaitInstructions.h"
#include "net/MainServerService.h"
#include "net/ServerConstants.h"
#include "net/api/ServerRequest.h"
#include "rx/Observable.h"
#include "rx/Unit.h"
#include "town/BuildingsService.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

using BattleTypes = ServerConstants::BattleTypes;

// Runs one of the view's routines and waits, a frame at a time, until it yields, ends or
// fails. A failure is logged: the battle's end goes on without that part.
engine::Coroutine Await(rx::Observable<rx::Unit> routine, engine::MonoBehaviour& owner) {
    // Shared, because the subscription's callbacks and the waiting coroutine both hold the flag
    // and either may outlast the other.
    auto done = std::make_shared<bool>(false);
    routine.Take(1)
        .Subscribe([done](rx::Unit) { *done = true; },
                   [done](std::exception_ptr error) {
                       engine::Debug::LogException(error);
                       *done = true;
                   },
                   [done] { *done = true; })
        .AddTo(owner);
    auto finished = [done] { return *done; };
    co_await engine::WaitUntil{finished};
}

}  // namespace

BattleEnding::BattleEnding(BattlePresenter& owner) : _owner(&owner) {}

void BattleEnding::EndBattleHandle(int winner, bool isSurrender) {
    // A battle stopped by a failure shows its error window, not a result.
    if (BattleCacheService::Instance().IsReplay || !_owner || _owner->_stopped || _ended) return;
    _ended = true;
    // The view call below may end the controller, so the check after it reads this local Ref and
    // not the member.
    const engine::Ref<BattlePresenter> owner = _owner;
    if (IBattleView* view = View()) view->HideSkillButtons();
    if (!owner) return;
    // The winner is a user id: for player 7, a winner of 7 takes the winning path and any other id
    // the losing one.
    owner->StartCoroutine(EndBattleRoutine(winner == owner->UserId(), isSurrender));
}

// A surrender counts only together with a win: a player who gave up goes to the result window
// without a notice or dialogs.
engine::Coroutine BattleEnding::EndBattleRoutine(bool isWinner, bool isSurrender) {
    const engine::Ref<BattlePresenter> owner = _owner;
    if (isWinner && isSurrender) {
        if (IBattleView* view = View()) co_await Await(view->ShowSurrenderRoutine(), *owner.Get());
        // The wait spans frames in which the controller may go, so nothing is read through it
        // before this test.
        if (!owner) co_return;
    }
    if (isWinner) {
        if (IBattleView* view = View()) {
            const auto lines = owner->Dialogs(ServerConstants::DialogType::WIN);
            co_await Await(view->ShowDialogsRoutine(lines, nullptr), *owner.Get());
        }
        if (!owner) co_return;
    }
    co_await EndGameRoutine(isWinner);
}

engine::Coroutine BattleEnding::EndGameRoutine(bool isWinner) {
    const engine::Ref<BattlePresenter> owner = _owner;
    if (!owner) co_return;
    // Held by Ref, since the window may be gone by the time the reward arrives; it is tested again
    // before it is filled.
    engine::Ref<IRewardWindow> window;
    if (IBattleView* view = View())
        window = view->CreateRewardWindow(isWinner, [owner] {
            if (owner) owner->_ending->LeaveBattle();
        });
    if (!owner) co_return;

    InterfaceSound::Play(isWinner ? AudioService::SOUND_WIN : AudioService::SOUND_LOSE);
    const char* music = isWinner ? AudioService::EVENT_LOOP_WIN_MUSIC : AudioService::EVENT_LOOP_LOSE_MUSIC;
    AudioService::SendEvent(AudioService::EVENT_STOP_BATTLE_THEME);
    if (!owner) co_return;
    AudioService::SendEvent(music);
    if (!owner) co_return;

    // The reward may have come before the window; otherwise it is looked for once a frame.
    const int userId = owner->UserId();
    // The owner is tested first, because the rewards are reached through it on every poll.
    auto rewarded = [owner, userId] { return owner && owner->_ending->_rewards.contains(userId); };
    co_await engine::WaitUntil{rewarded};
    if (!owner) co_return;
    // A copy of the pointer keeps this reward alive even if a later one for the same user replaces
    // the map's entry.
    const Reward reward = _rewards.at(userId);
    const std::string message = reward->Descriptions
                                    ? LocalizationService::Instance().GetDescriptions(*reward->Descriptions)
                                    : std::string();
    if (window) window->Setup(reward->Rewards, message);
}

void BattleEnding::OnRewardHandle(const Reward& atom) {
    if (!atom || !_owner) return;
    // A second reward for a user replaces the first. For the player's own id, this entry is what
    // ends the wait in EndGameRoutine.
    _rewards[atom->UserId] = atom;
    // Every player's reward is announced; only the player's own is theirs to hold.
    if (atom->UserId != _owner->UserId() || BattleType() == BattleTypes::ARENA) return;
    InventoryService::Instance().AddRewardItems(atom->Rewards);
}

void BattleEnding::DecidedHandle(bool isLost) {
    if (!_owner || _ended) return;
    _ended = true;
    // Lets BattlePresenter::Update play batches although no teams were built; the loser's reward
    // atom arrives that way.
    _decided = true;
    // No field is shown, and with it went the only hide of the loading screen that brought
    // the player here: the window would open under it.
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
    if (!_owner) return;
    // The winner gets an empty reward under the player's id, so EndGameRoutine finds it at its
    // first check. A loser has no entry yet and waits for the atom.
    if (!isLost) {
        auto nothing = std::make_shared<Atoms::RewardAtom>();
        nothing->UserId = _owner->UserId();
        _rewards[nothing->UserId] = std::move(nothing);
    }
    _owner->StartCoroutine(EndGameRoutine(!isLost));
}

void BattleEnding::LeaveBattle() {
    if (!_owner || _leaving) return;
    _leaving = true;
    const engine::Ref<BattlePresenter> owner = _owner;
    // Whichever step fails, the player may leave again.
    const BattlePresenter::Failure failed = [owner](const std::exception_ptr& error) {
        if (owner) owner->_ending->_leaving = false;
        ServerRequestChain::ShowFailure(error);
    };
    const BattlePresenter::Step back = [](BattlePresenter& presenter) { presenter._ending->LoadLastScene(); };
    _owner->AfterLoadingScreen(
        [failed, back](BattlePresenter& presenter) {
            if (BattleCacheService::Instance().IsReplay) return back(presenter);
            // The server has ended the battle already: asked again it may refuse, so only
            // what failed after it is tried again.
            if (presenter._ending->_leftOnServer) return presenter.LeaveTopicThen(back, failed);
            // The answer comes in a later frame, so the callback holds a Ref instead of the
            // reference it was given.
            const engine::Ref<BattlePresenter> self(&presenter);
            ServerRequest::BattleLeave(MainServerService::BattleId)
                .Subscribe(
                    [self, failed, back](const BaseResponse&) {
                        if (!self) return;
                        // Set before the topic is left: if that step fails, the next try starts
                        // from it and sends no second leave request.
                        self->_ending->_leftOnServer = true;
                        self->LeaveTopicThen(back, failed);
                    },
                    failed)
                .AddTo(presenter);
        },
        failed);
}

void BattleEnding::LoadLastScene() {
    // Read once: the flag is cleared below.
    const bool firstBattle = IsFirstBattle();
    if (firstBattle) DataStorageService::Instance().Set<bool>(FIRST_MISSION_TUTORIAL, false, false);
    AudioService::SendEvent(AudioService::EVENT_MUSIC_FADE_OUT);
    const std::string type = BattleType();
    if (type == BattleTypes::ARENA)
        BuildingsService::Instance().ActionOpeningBuilding = ARENA_BUILDING_ACTION;
    if (type == BattleTypes::GUILD_BOSS)
        BuildingsService::Instance().ActionOpeningBuilding = GUILD_BOSS_BUILDING_ACTION;
    // An arena battle leads to the town whatever the mission; a battle of another type goes to the
    // map unless it was the first one.
    const bool toTown = firstBattle || type == BattleTypes::ARENA || type == BattleTypes::GUILD_BOSS;
    engine::SceneManager::LoadScene(toTown ? TOWN_SCENE : MAP_SCENE);
    // Cleared last: the cache also holds the replay flag, which LeaveBattle reads on its way here.
    BattleCacheService::Instance().ClearCache();
}

// With the flag set, mission "0_0" or an empty id gives true and "1_3" gives false.
// BattlePresenter hands the view the mission id before it asks.
bool BattleEnding::IsFirstBattle() const {
    const IBattleView* view = View();
    const std::string mission = view ? view->GetMissionId() : std::string();
    return DataStorageService::Instance().Get<bool>(FIRST_MISSION_TUTORIAL, true, false) &&
           (mission.empty() || mission == FIRST_MISSION_ID);
}

IBattleView* BattleEnding::View() const {
    return _owner ? _owner->_battleView.Get() : nullptr;
}

// Empty until the connect reply is in, and so throughout a replay, which sends no connect request.
std::string BattleEnding::BattleType() const {
    const auto* reply = _owner ? &_owner->InitializeResponse() : nullptr;
    return reply && *reply ? (*reply)->BattleType : std::string();
}

