/*
 * Drives the test-battle screen from its first request to the scene that replaces it. Start asks
 * for the list, ListHandle fills the view and only then connects its events, and each event
 * becomes a server request. Two flags, set once and not cleared here, decide what still counts:
 * after a battle is entered or the town is chosen, further battle presses stop at the first check.
 */
#include "devtools/CTestBattles.h"

#include "core/errors/ExceptionInfo.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ProfileTestBattlesBattleEnterResponse.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/SceneTransition.h"

namespace {

// A refusal meant for the player goes to the message box; true when it was one.
bool ShowRefusal(const std::exception_ptr& error) {
    // Rethrowing is how the type behind an exception_ptr is found. A null pointer throws nothing
    // and ends in false, as does any other exception type.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ServerMessageException& refusal) {
        ServerRequestChain::ShowServerMessage(refusal, ServerRequestChain::MessageForm::MessageBox);
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

void CTestBattles::Start() {
    ServerRequest::ProfileTestBattlesGet()
        .Subscribe(engine::WhileAlive(this, &CTestBattles::ListHandle),
                   [](std::exception_ptr error) {
                       // This handler captures nothing of the controller, so it needs no guard of
                       // its own.
                       if (ShowRefusal(error)) return;
                       // The loading screen stays up and says why.
                       if (VLoadingScreen* screen = VLoadingScreen::Instance()) {
                           screen->SetIsStatusTextVisible(true);
                           screen->SetStatusText(ExceptionInfo::Of(error).Message);
                       }
                   })
        .AddTo(*this);
}

void CTestBattles::ListHandle(const ProfileTestBattlesGetResponse& answer) {
    VTestBattles* view = _testBattlesView.Get();
    if (view) {
        const engine::AliveGuard alive(this);
        view->Init(answer);
        // Init runs view code that could end this controller's life, so the guard is checked
        // before any member is touched.
        if (!alive) return;
        // Kept in a member as well as tied to this object, because Entered drops the battle
        // presses early.
        _buttonSubscription =
            view->OnButtonPressed.Add(engine::WhileAlive(this, &CTestBattles::TestBattlesButtonPressed));
        rx::AddTo(_buttonSubscription, *this);
        rx::AddTo(
            view->OnArenaToggleChosen.Add(engine::WhileAlive(this, &CTestBattles::TestBattlesArenaChosen)),
            *this);
    }
    // Reached without a view too, so the loading screen is hidden either way.
    _built = true;
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
}

void CTestBattles::TestBattlesArenaChosen(const std::string& arena) {
    // The arena is captured by value: the answer comes after the caller's string may be gone.
    ServerRequest::ProfileTestBattlesSetArena(arena)
        .Subscribe(engine::WhileAlive(this,
                                      [arena](CTestBattles& me, const BaseResponse&) {
                                          if (me._testBattlesView) me._testBattlesView->SetChosenArena(arena);
                                      }),
                   engine::WhileAlive(this, &CTestBattles::ArenaFailed))
        .AddTo(*this);
}

void CTestBattles::ArenaFailed(const std::exception_ptr& error) {
    // A refusal leaves the new toggle on; only the box tells.
    if (ShowRefusal(error)) return;
    // The confirmed arena's toggle on again, which sends it once more.
    if (VTestBattles* view = _testBattlesView.Get()) view->SetChosenArena(view->ChosenArena());
}

void CTestBattles::TestBattlesButtonPressed(const std::string& name) {
    if (_entered || _leaving) return;
    // An empty disposable means an earlier entry is still waiting for its answer, so this press
    // sends nothing.
    const rx::Disposable end = _entry.TryStart();
    if (end.IsEmpty()) return;
    const auto entered = engine::WhileAlive(this, &CTestBattles::Entered);
    ServerRequest::ProfileTestBattlesBattleEnter(name)
        .Subscribe(
            [end, entered](const ProfileTestBattlesBattleEnterResponse& answer) {
                end.Dispose();
                entered(answer);
            },
            [end](std::exception_ptr error) {
                // Ends the pending entry on failure as on success; otherwise no later press could
                // start one.
                end.Dispose();
                // A refusal leaves the screen usable; anything else is fatal.
                ServerRequestChain::ShowError(error, ServerRequestChain::MessageForm::MessageBox);
            })
        .AddTo(*this);
}

void CTestBattles::Entered(const ProfileTestBattlesBattleEnterResponse& answer) {
    if (_leaving) return;
    _entered = true;
    _buttonSubscription.Dispose();
    // The battle id and mode are set before the load, so the battle scene finds them in place.
    MainServerService::BattleId = answer.BattleId;
    MainServerService::IsMultiplayer = false;
    SceneTransition::LoadBehindLoadingScreen(BATTLE_SCENE);
}

void CTestBattles::TownButtonHandle() {
    _leaving = true;
    SceneTransition::LoadBehindLoadingScreen(TOWN_SCENE);
}

void CTestBattles::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_testBattlesView", _testBattlesView);
}
