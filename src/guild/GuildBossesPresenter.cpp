/*
 * Fills the guild window's bosses tab and carries out what a boss row's button starts.
 * SetupBossTab draws the last known list at once, then asks the server for a new one unless the
 * window's skip flag is set; the answer is stored and drawn through RefreshBosses, which binds the
 * rows in FillRow. For a boss not beaten today the button leads through InBossBattleHandle and
 * TeamChosen to StartBattle; for a beaten one it leads through ResetBoss and SendReset back to
 * SetupBossTab. The list request and the rows' handlers sit in separate containers, so that
 * redrawing the rows does not cancel the request.
 */
#include "guild/GuildBossesPresenter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/text/LocalizationService.h"
#include "core/time/TimeSpan.h"
#include "creatures/BuyException.h"
#include "creatures/CTeamManager.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/GuildPresenter.h"
#include "guild/VBossElement.h"
#include "guild/VBossTab.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileGuildGetBossesListResponse.h"
#include "net/api/ProfileGuildStartBossBattleResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/RewardTiles.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/time/TimeHelper.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/SceneTransition.h"

namespace {

// Just inside the range of a span: a reset further away reads as this far.
constexpr double LONGEST_SECONDS = 9.0e11;

// A missing overlay counts as not shown, so the row buttons still work without one.
bool OverlayShown() {
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    return overlay && overlay->IsVisible();
}

// Subtracts the present time from the reset time, both in seconds since 1970 UTC. With now at
// 1000000000 and a reset at 1000090000, 90000 seconds are left, which is one day and one hour. The
// text is made once per call and does not count down by itself.
std::string TimeLeft(double resetTime) {
    if (resetTime == 0.0) return {};
    const double now = (TimeHelper::EngineUtcNow() - TimeHelper::UnixEpochStart).TotalSeconds();
    const double left = resetTime - now;
    // A server's number beyond any span (or none at all) has no time to show.
    if (!std::isfinite(left)) return {};
    // The clamp keeps the number within what a span can hold: a reset that passed 500 seconds ago
    // is formatted as -1 second, and one 2.0e12 seconds ahead as 9.0e11.
    return TimeHelper::TimeSpanToDD_HH_MM(TimeSpan::FromSeconds(std::clamp(left, -1.0, LONGEST_SECONDS)),
                                          TimeFormatOutput::Day_Hour_Minute);
}

void HideLoadingScreen() {
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
}

// Not tied to the window: once the loading screen is up, the scene change follows the answer.
void StartBattle(int bossId, const std::vector<std::string>& team) {
    ServerRequest::ProfileGuildStartBossBattle(bossId, team)
        .Subscribe(
            [](const ProfileGuildStartBossBattleResponse& answer) {
                // The battle id and the mode are static state, so they are written before the load
                // begins and are in place when the battle scene starts.
                MainServerService::BattleId = answer.BattleId;
                MainServerService::IsMultiplayer = false;
                AudioService::SendEvent(GuildBossesPresenter::MUSIC_FADE_OUT);
                AssetBundlesManager::Instance()
                    .LoadSceneAsync(GuildBossesPresenter::BATTLE_SCENE)
                    .Subscribe([](rx::Unit) {},
                               [](std::exception_ptr error) {
                                   // After a failed load the current scene stays, and the loading
                                   // screen would go on covering it.
                                   engine::Debug::LogException(error);
                                   HideLoadingScreen();
                               });
            },
            [](std::exception_ptr error) {
                ServerRequestChain::ShowError(error, ServerRequestChain::MessageForm::ProfileAlternatives);
                // The player stays in the town and must see the tab to go on.
                HideLoadingScreen();
            });
}

}  // namespace

void GuildBossesPresenter::Configure(GuildPresenter* window, VBossTab* bossTab,
                                     CTeamManager* teamManagerTemplate) {
    _window = window;
    _bossTab = bossTab;
    _teamManagerTemplate = teamManagerTemplate;
}

void GuildBossesPresenter::Awake() {
    // Without a default canvas the container stays null, and the team window is then opened with a
    // null parent.
    if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas())
        _windowsContainer = canvas->transform()->Find(WINDOWS_CONTAINER);
}

void GuildBossesPresenter::OnDestroy() {
    // Dispose ends the containers for good, unlike the Clear used on a new set-up, after which
    // they are filled again.
    _guildBossListSubscribeDispose.Dispose();
    _guildBossListElementsSubscribeDispose.Dispose();
}

void GuildBossesPresenter::SetupBossTab() {
    // Drawn before the request so that the tab is not blank while it runs. On the first showing
    // the list is empty and the time is 0, so neither rows nor a time appear.
    RefreshBosses(_lastBossesFromResponse, _lastBossResetTime);
    _guildBossListSubscribeDispose.Clear();
    // The flag lives in the window, so without a window nothing is sent either.
    if (!_window || _window->Skip().Bosses) return;
    _guildBossListSubscribeDispose.Add(ServerRequestChain::Run<ProfileGuildGetBossesListResponse>(
        [] { return ServerRequest::ProfileGuildGetBossesList(); }, *this,
        engine::WhileAlive(this,
                           [](GuildBossesPresenter& me, const ProfileGuildGetBossesListResponse& answer) {
                               // Stored before drawing, because the next set-up starts from these
                               // two values.
                               me._lastBossesFromResponse = answer.Bosses;
                               me._lastBossResetTime = answer.ResetTime;
                               me.RefreshBosses(me._lastBossesFromResponse, me._lastBossResetTime);
                           }),
        ServerRequestChain::MessageForm::ErrorKeyMessageBox));
    // Set on sending: the list is asked once per showing of the window.
    if (_window) _window->Skip().Bosses = true;
}

void GuildBossesPresenter::RefreshBosses(const std::vector<SubclassBosses>& bosses, double resetTime) {
    VBossTab* tab = _bossTab.Get();
    if (!tab) return;
    tab->Timeleft(TimeLeft(resetTime));
    // The rows are reused, so their old handlers must go first. Otherwise one tap on a row would
    // act for the boss it showed before as well as for the new one.
    _guildBossListElementsSubscribeDispose.Clear();
    engine::Transform* content = tab->Content();
    if (!content) return;
    // A copy: a row's handlers may replace the list it came from.
    const std::vector<SubclassBosses> shown = bosses;
    CollectionInstantiator<>::Update<VBossElement>(
        *content, shown, [this](VBossElement* row, const SubclassBosses& boss) { FillRow(*row, boss); });
}

// Writes the boss's data into the row, then adds three subscriptions to the shared container: the
// held count of the cost item, the tap on the row and the tap on its button. They last until the
// next refresh or until this object is destroyed.
void GuildBossesPresenter::FillRow(VBossElement& row, const SubclassBosses& boss) {
    row.Name(LocalizationService::Instance().GetValue(boss.Name));
    row.IsAvailable(boss.IsAvailable);
    row.IsCompletedToday(boss.IsCompletedToday);
    row.BossId(boss.BossId);
    row.ResetCost(boss.ResetCost);
    // The item count may change after the row has been destroyed; the Ref then tests false, where
    // a plain pointer would dangle.
    const engine::Ref<VBossElement> shownRow(&row);
    const bool completed = boss.IsCompletedToday;
    const int price = boss.ResetCost.Count;
    rx::CompositeDisposable& handlers = _guildBossListElementsSubscribeDispose;
    handlers.Add(
        InventoryService::Instance().ObserveItem(boss.ResetCost.Id, [shownRow, completed, price](int held) {
            // The price matters only for a boss beaten today. With a price of 5, holding 3 gives
            // false and holding 5 gives true; for a boss not yet beaten the result is true
            // whatever is held.
            if (shownRow) shownRow->IsResetCostAvailable(!completed || held >= price);
        }));
    if (engine::Transform* rewards = row.RewardContainer(); rewards && rewards->childCount() > 0)
        RewardTiles::Bind(*rewards, boss.Reward);
    const std::vector<SubclassDescription> unlock = boss.UnlockLabel;
    const bool available = boss.IsAvailable;
    // A tap on the row itself matters only while the boss is locked: it then shows what unlocks
    // it. The values are captured by copy, so the handler does not depend on the list.
    handlers.Add(row.OnClicked.Add([available, unlock] {
        if (available) return;
        if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(unlock);
    }));
    // Taps are dropped while the loading overlay is visible, so a second tap does not start the
    // action again under it.
    handlers.Add(row.ButtonAsObservable()
                     .Where([](rx::Unit) { return !OverlayShown(); })
                     .Subscribe(engine::WhileAlive(this, [boss](GuildBossesPresenter& me, rx::Unit) {
                         // The choice follows the boss as it was when the row was drawn; a newer
                         // state counts once the rows are redrawn.
                         if (boss.IsCompletedToday)
                             me.ResetBoss(boss);
                         else
                             me.InBossBattleHandle(boss.BossId);
                     })));
}

void GuildBossesPresenter::InBossBattleHandle(int bossId) {
    if (!_teamManagerTemplate) {
        engine::Debug::LogWarning("[GuildBosses] no team selection window");
        return;
    }
    // An empty handle means that a team choice is already open, and a second tap then opens no
    // second window. Otherwise the handle goes to the team window, which ends the choice through
    // it.
    const rx::Disposable end = _choosing.TryStart();
    if (end.IsEmpty()) return;
    CTeamManager::ShowPvpCopy(*_teamManagerTemplate.Get(), _windowsContainer.Get(), end,
                              engine::WhileAlive(this, [bossId](GuildBossesPresenter& me, bool cancelled) {
                                  me.TeamChosen(bossId, cancelled);
                              }));
}

void GuildBossesPresenter::TeamChosen(int bossId, bool cancelled) {
    // The callback brings only the cancel flag, so the chosen team is read from the cache. A
    // cancelled or incomplete choice ends here without a message.
    const std::vector<std::string> team = CreaturesCacheService::GetPvpTeamCache();
    if (cancelled || !CTeamManager::IsWholeTeam(team)) return;
    // The id and the team are captured by copy and this object is not, so the start still works if
    // the window is destroyed behind the loading screen.
    SceneTransition::BehindLoadingScreen([bossId, team] { StartBattle(bossId, team); });
}

void GuildBossesPresenter::ResetBoss(const SubclassBosses& boss) {
    // Checks that the cost can be met before asking the server. The cost is taken off the held
    // items later, in SendReset, after the server has answered.
    InventoryService::Instance()
        .TryToBuy({boss.ResetCost})
        .Subscribe(
            engine::WhileAlive(this, [boss](GuildBossesPresenter& me, rx::Unit) { me.SendReset(boss); }),
            [](std::exception_ptr error) {
                try {
                    // An exception_ptr does not reveal its type, so it is thrown again to be
                    // sorted by the catch clauses.
                    std::rethrow_exception(error);
                } catch (const BuyException& shortfall) {
                    VWarning* warning = VWarning::Instance();
                    // A cancelled purchase was the player's own choice and needs no message. Of
                    // the other types, Item gets the item text and the rest get the gold text.
                    if (!warning || shortfall.Type == BuyTypeEx::Cancel) return;
                    warning->ShowWithLocalization(shortfall.Type == BuyTypeEx::Item ? NO_MORE_ITEM_KEY
                                                                                    : NO_MORE_GOLD_KEY);
                } catch (...) {
                    ServerRequestChain::ShowFailure(error);
                }
            });
}

void GuildBossesPresenter::SendReset(const SubclassBosses& boss) {
    // Copied because the answer comes after this call has returned, when the reference may no
    // longer be valid.
    const int bossId = boss.BossId;
    const SubclassSpend cost = boss.ResetCost;
    ServerRequestChain::Run<BaseResponse>(
        [bossId] { return ServerRequest::ProfileGuildResetBossTimer(bossId); }, *this,
        engine::WhileAlive(this, [cost](GuildBossesPresenter& me, const BaseResponse&) {
            InterfaceSound::Play(AudioService::SOUND_PAY_CRYSTAL);
            // Must come before SetupBossTab, which would otherwise see the flag still set, skip
            // the request and go on showing the boss as beaten.
            if (me._window) me._window->Skip().Bosses = false;
            me.SetupBossTab();
            // A price below one spends nothing: subtracting it would add to the player's items.
            if (cost.Count > 0) InventoryService::Instance().SubSpendItem(cost);
        }));
}

// Reports the references to other objects under their member names, after those of the base class.
// The boss list, the reset time and the subscriptions are not reported.
void GuildBossesPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_window", _window);
    visitor.Reference("_bossTab", _bossTab);
    visitor.Reference("_teamManagerTemplate", _teamManagerTemplate);
    visitor.Reference("_windowsContainer", _windowsContainer);
}
