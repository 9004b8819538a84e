/*
 * Carries out what the mission window's buttons ask for. Setup stores the mission and subscribes
 * to the view's events. A battle press shows the loading screen, sends the saved team to the
 * server and loads the battle scene; a team press opens a copy of the team manager, which goes on
 * to the battle unless it is cancelled. These two share one pending action, whose `end` handle
 * must be disposed on each path that leaves the player on the map, or later presses stay blocked.
 */
#include "progress/MarkerInformationPresenter.h"

#include <memory>

#include "core/audio/AudioService.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/CreaturesCacheService.h"
#include "creatures/CTeamManager.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ProfileDebugBattleWonResponse.h"
#include "net/api/ProfileMapBattleEnterResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/MarkerInformation.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/WindowsService.h"

MarkerInformation* MarkerInformationPresenter::View() {
    if (!_view) _view = GetComponent<MarkerInformation>();
    return _view.Get();
}

void MarkerInformationPresenter::Setup(const SubclassMissions& mission) {
    // Drops the handlers of the previous Setup. Left in place, they would make one press run its
    // handler once for each Setup so far.
    _setupDisposables.Clear();
    _mission = mission;
    MarkerInformation* view = View();
    if (!view) return;
    view->Setup(mission, mission.Team);
    // Each subscription ends with the next Setup, with this presenter or with the view, whichever
    // comes first. The handlers capture `this`, so they must not outlast it.
    const auto tie = [this, view](rx::Disposable subscription) {
        _setupDisposables.Add(subscription);
        rx::AddTo(subscription, *view);
    };
    tie(view->OnBattlePressed.Add([this] { BattlePressedHandle(); }));
    tie(view->OnTeamManagerPressed.Add([this] { TeamManagerPressedHandle(); }));
    tie(view->OnWinPressed.Add([this] { WinPressedHandle(); }));
}

void MarkerInformationPresenter::BattlePressedHandle() {
    if (!_mission) return;
    // An empty handle means another entry or selection is still pending, and the press is dropped.
    const rx::Disposable end = _action.TryStart();
    if (end.IsEmpty()) return;
    // A copy, because Setup may replace _mission while the loading screen is still appearing.
    const SubclassMissions mission = *_mission;
    VLoadingScreen* screen = VLoadingScreen::Instance();
    if (!screen) {
        EnterBattle(mission, end);
        return;
    }
    // A later show or hide completes this one without a value: the battle is still entered, once.
    auto entered = std::make_shared<bool>(false);
    // The same callback serves as value handler and as completion handler. When a value is
    // followed by completion, the first call turns `entered` from false to true and the second
    // finds true and does nothing.
    const auto once = engine::WhileAlive(this, [entered, mission, end](MarkerInformationPresenter& me) {
        if (!std::exchange(*entered, true)) me.EnterBattle(mission, end);
    });
    screen->SetVisible(true).Subscribe(
        [once](rx::Unit) { once(); }, [end](std::exception_ptr) { end.Dispose(); }, once);
}

void MarkerInformationPresenter::EnterBattle(const SubclassMissions& mission, rx::Disposable end) {
    // Empty slots are left out, so a saved team of "a", "", "b" is sent as "a", "b".
    std::vector<std::string> team;
    for (const std::string& id : CreaturesCacheService::GetPvETeamCache(&mission))
        if (!id.empty()) team.push_back(id);
    rx::AddTo(ServerRequest::ProfileMapBattleEnter(team, mission.MapId, mission.MarkerId)
                  .Subscribe(
                      [end](const ProfileMapBattleEnterResponse& answer) {
                          // Set before the scene load starts, so the values are in place when the
                          // battle scene comes up.
                          MainServerService::BattleId = answer.BattleId;
                          MainServerService::IsMultiplayer = false;
                          AudioService::SendEvent(MUSIC_FADE_OUT);
                          AssetBundlesManager::Instance()
                              .LoadSceneAsync(BATTLE_SCENE)
                              .Subscribe([](rx::Unit) {},
                                         [end](std::exception_ptr e) {
                                             engine::Debug::LogException(e);
                                             end.Dispose();
                                         });
                      },
                      [end](std::exception_ptr error) {
                          end.Dispose();
                          if (!ServerRequestChain::ShowError(error,
                                                             ServerRequestChain::MessageForm::ProfileAlternatives))
                              return;
                          // The player stays on the map and must see it to go on.
                          if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
                      }),
              *this);
}

void MarkerInformationPresenter::TeamManagerPressedHandle() {
    if (!_mission || !_teamManagerTemplate) return;
    const rx::Disposable end = _action.TryStart();
    if (end.IsEmpty()) return;
    engine::Transform* parent = transform()->parent();
    CTeamManager* copy = FullscreenCreator::Create(_teamManagerTemplate.Get(), parent);
    // Places the copy directly after this window among its siblings, so it draws just above it: a
    // window at index 0 puts the copy at 1.
    if (parent) copy->transform()->SetSiblingIndex(transform()->GetSiblingIndex() + 1);
    // Also a copy that goes without reporting its close ends the selection.
    rx::AddTo(end, *copy);
    copy->Setup(*_mission);
    copy->gameObject()->SetActive(false);
    WindowsService::Instance().ShowWindow(copy->gameObject(), WindowsService::FIRST_LEVEL, false, "", false);
    const auto battle = engine::WhileAlive(this, &MarkerInformationPresenter::BattlePressedHandle);
    // The order matters: BattlePressedHandle starts the same pending action, so the selection has
    // to end first or the battle press would be dropped.
    copy->CloseCallback = [end, battle](bool cancelled) {
        end.Dispose();
        if (!cancelled) battle();
    };
}

// Takes no part in the pending action; the view holds off repeated presses by disabling the win
// button. The mission is copied into the request function, so a later Setup does not change what
// is sent.
void MarkerInformationPresenter::WinPressedHandle() {
    if (!_mission) return;
    const SubclassMissions mission = *_mission;
    ServerRequestChain::Run<ProfileDebugBattleWonResponse>(
        [mission] { return ServerRequest::ProfileDebugBattleWon(mission.MapId, mission.MarkerId); }, *this,
        [](const ProfileDebugBattleWonResponse& answer) {
            InventoryService::Instance().AddRewardItems(answer.Reward);
        });
}

void MarkerInformationPresenter::OnDestroy() {
    _setupDisposables.Dispose();
}

void MarkerInformationPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_teamManagerTemplate", _teamManagerTemplate);
}
