/*
 * Shows the arena leaderboard and leads from it into a fight. Each time the window is enabled it
 * asks the server for the standings, and Show fills the rows, the player's own line, the timer and
 * the reward tiles. Rewards of an earlier tournament open a second window and are credited when
 * that one closes. The fight button opens a team selection, and a whole team closes this window
 * and opens the search. _request holds the running request, while _disposable holds the watches on
 * the reward window.
 */
#include "town/ArenaRankPresenter.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/PvPSearching.h"
#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/time/TimeSpan.h"
#include "creatures/CTeamManager.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/api/ServerRequest.h"
#include "progress/QuestsCacheService.h"
#include "progress/RewardTiles.h"
#include "town/BuildingsService.h"
#include "town/ListItemArenaRank.h"
#include "town/VArenaTakeReward.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/text/PlainText.h"
#include "ui/time/TimeHelper.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

// Just inside the range of a span: a server's "time_left" beyond it reads as this much.
constexpr double LONGEST_SECONDS = 9.0e11;

// A label that was not bound is skipped, so a window with fewer labels still shows the rest.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void ArenaRankPresenter::Configure(const Parts& parts) {
    _rankGrid = parts.RankGrid;
    _teamManagerTemplate = parts.TeamManagerTemplate;
    _pvpSearchingTemplate = parts.PvpSearchingTemplate;
    _bonusContainer = parts.BonusContainer;
    _rewardContainer = parts.RewardContainer;
    _timer = parts.Timer;
    _yourLevel = parts.YourLevel;
    _yourPosition = parts.YourPosition;
    _yourNick = parts.YourNick;
    _title = parts.Title;
    _takeRewardWindow = parts.TakeRewardWindow;
}

// Looks up the parent for the windows that a fight opens. Without a default canvas the reference
// stays as it was.
void ArenaRankPresenter::Awake() {
    if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas())
        _windowsContainer = canvas->transform()->Find(QuestsCacheService::WINDOWS_CONTAINER);
}

// Runs at each showing and not only the first, so reopening the window fetches new standings.
void ArenaRankPresenter::OnEnable() {
    Refresh();
}

void ArenaRankPresenter::OnDisable() {
    // The request ends with the window.
    _request.Set(rx::Disposable());
}

// OnDisable only empties _request, as the next OnEnable sets it again; here it ends for good,
// together with the reward watches that have not fired yet.
void ArenaRankPresenter::OnDestroy() {
    _request.Dispose();
    _disposable.Dispose();
}

void ArenaRankPresenter::Refresh() {
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    const BuildingsService::Building* statue =
        BuildingsService::Instance().Buildings().Find(BuildingsService::STATUE_ID);
    // Tests both that the statue was found and that the entry holds a building before its name is
    // read.
    if (_title && statue && *statue) _title->SetKeyLocalization((*statue)->Name.Value());
    // Hidden until an answer brings players, so the rows of an earlier showing are not taken for
    // the new standings.
    if (_rankGrid) _rankGrid->gameObject()->SetActive(false);
    _request.Set(
        ServerRequestChain::Run<LeaderboardTopResponse>([] { return ServerRequest::LeaderboardTop(); }, *this,
                                                        engine::WhileAlive(this, &ArenaRankPresenter::Show)));
}

void ArenaRankPresenter::Show(const LeaderboardTopResponse& answer) {
    const ProfileService& profile = ProfileService::Instance();
    // With no players the grid stays hidden, as Refresh left it; the rest of the window is still
    // filled.
    if (_rankGrid && !answer.TopPlayers.empty()) {
        _rankGrid->gameObject()->SetActive(true);
        CollectionInstantiator<>::Update<ListItemArenaRank>(
            *_rankGrid, answer.TopPlayers,
            [&profile](ListItemArenaRank* row, const SubclassTopPlayers& player) {
                row->SetName(profile.GetNick(player.Nick));
                row->SetLevel(player.Level);
                row->SetPosition(player.Position);
            });
    }
    SetText(_yourLevel, std::to_string(answer.CurrentLevel));
    SetText(_yourPosition, std::to_string(answer.Position));
    PlainText::Show(_yourNick.Get(), profile.GetNick());
    // A time of zero or less leaves the timer's text unchanged. A larger one is capped before the
    // conversion: 90000 s passes as one day and one hour, while 5.0e12 s is read as 9.0e11 so that
    // the span does not overflow.
    if (answer.TimeLeft > 0.0f)
        SetText(_timer, TimeHelper::TimeSpanToDD_HH_MM(
                            TimeSpan::FromSeconds(std::min<double>(answer.TimeLeft, LONGEST_SECONDS)),
                            TimeFormatOutput::Day_HourMinute));
    if (_bonusContainer) RewardTiles::Bind(*_bonusContainer, answer.RewardCurrentLevel);
    if (_rewardContainer) RewardTiles::Bind(*_rewardContainer, answer.Reward);
    // An empty list means there is nothing to hand out, so the second window is not opened.
    if (!answer.PrevTournamentReward.empty()) ShowPrevTournamentReward(answer.PrevTournamentReward);
}

// The tiles are bound before the window is shown, so it opens with its content in place. The
// reward is not credited here but by the watcher set up below.
void ArenaRankPresenter::ShowPrevTournamentReward(const std::vector<SubclassReward>& reward) {
    VArenaTakeReward* window = _takeRewardWindow.Get();
    if (!window) return;
    if (engine::Transform* tiles = window->RewardContainer()) RewardTiles::Bind(*tiles, reward);
    WindowsService::Instance().ShowWindow(window->gameObject(), WindowsService::FIRST_LEVEL, true,
                                          WINDOW_NAME, false);
    auto* animation = window->GetComponent<VWindowAnimation>();
    if (!animation) return;
    // Each answer's reward is credited at the window's next close, once: a later close of
    // the same window belongs to a later answer.
    auto watch = std::make_shared<rx::Disposable>();
    *watch = animation->OnClosed().Add([watch, reward] {
        // The watcher has to end its own subscription, whose handle exists only once Add has
        // returned; the shared pointer lets the callback reach it later. The reward is captured by
        // value because the answer it came from need not live until the window closes.
        watch->Dispose();
        InventoryService::Instance().AddRewardItems(reward);
    });
    // Ties the watcher to this presenter as well, so that OnDestroy removes it if the window has
    // not closed by then.
    _disposable.Add(rx::Disposable::Create([watch] { watch->Dispose(); }));
}

void ArenaRankPresenter::InBattleHandle() {
    if (!_teamManagerTemplate) {
        engine::Debug::LogWarning("[ArenaRank] no team selection window");
        return;
    }
    // Only one team selection may be open: an empty handle means one is already running, and the
    // press is ignored. Otherwise the handle goes to the selection window along with the callback.
    const rx::Disposable end = _choosing.TryStart();
    if (end.IsEmpty()) return;
    CTeamManager::ShowPvpCopy(*_teamManagerTemplate.Get(), _windowsContainer.Get(), end,
                              engine::WhileAlive(this, &ArenaRankPresenter::TeamChosen));
}

// After a cancel or with an incomplete team the arena window simply stays open. Otherwise it
// closes first, and the search window follows.
void ArenaRankPresenter::TeamChosen(bool cancelled) {
    if (cancelled || !CTeamManager::IsWholeTeam(CreaturesCacheService::GetPvpTeamCache())) return;
    if (auto* animation = GetComponent<VWindowAnimation>()) animation->CloseHandle();
    if (!_pvpSearchingTemplate) {
        engine::Debug::LogWarning("[ArenaRank] no arena search window");
        return;
    }
    // A new copy for each fight, so the template itself stays unused. The copy is switched off at
    // once and left to the windows service to show.
    PvPSearching* search = FullscreenCreator::Create(_pvpSearchingTemplate.Get(), _windowsContainer.Get());
    search->gameObject()->SetActive(false);
    WindowsService::Instance().ShowWindow(search->gameObject(), WindowsService::ZERO_LEVEL);
}

// Each reference is visited under its member's name, including _windowsContainer, which Awake
// finds and Configure does not set.
void ArenaRankPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_rankGrid", _rankGrid);
    visitor.Reference("_teamManagerTemplate", _teamManagerTemplate);
    visitor.Reference("_pvpSearchingTemplate", _pvpSearchingTemplate);
    visitor.Reference("_bonusContainer", _bonusContainer);
    visitor.Reference("_rewardContainer", _rewardContainer);
    visitor.Reference("_timer", _timer);
    visitor.Reference("_yourLevel", _yourLevel);
    visitor.Reference("_yourPosition", _yourPosition);
    visitor.Reference("_yourNick", _yourNick);
    visitor.Reference("_title", _title);
    visitor.Reference("_takeRewardWindow", _takeRewardWindow);
    visitor.Reference("_windowsContainer", _windowsContainer);
}
