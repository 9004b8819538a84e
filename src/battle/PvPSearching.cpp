/*
 * Runs the search on a single server call made in Start. Each answer replaces _battleId, and the
 * end of the call, normal or by error, leads to QueueEnded, which starts that battle or, with no
 * id, closes the window. _ended lets this outcome happen once.
 */
#include "battle/PvPSearching.h"

#include "core/audio/AudioService.h"
#include "core/caches/CreaturesCacheService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfilePvPStatusResponse.h"
#include "net/api/ServerRequest.h"
#include "rx/Rx.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/windows/SceneTransition.h"

void PvPSearching::Configure(VColorButton* cancelButton, VPVPSearching* view) {
    _cancelButton = cancelButton;
    _view = view;
}

void PvPSearching::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_cancelButton", _cancelButton);
    visitor.Reference("_view", _view);
}

void PvPSearching::Start() {
    // Bound here, so each copy of the window's template cancels its own search.
    if (engine::Button* cancel = _cancelButton ? _cancelButton->Button() : nullptr)
        cancel->onClick().AddListener(engine::WhileAlive(this, &PvPSearching::CancelPressedHandle));
    ServerRequest::ProfilePvpRandomEnterProgressive(CreaturesCacheService::GetPvpTeamCache())
        .Subscribe(
            engine::WhileAlive(this, [](PvPSearching& me, const ProfilePvPStatusResponse& answer) {
                // The call can answer more than once before it ends; nothing is decided until
                // then.
                me._battleId = answer.BattleId;
            }),
            engine::WhileAlive(this, [](PvPSearching& me, std::exception_ptr failure) {
                // The window may be destroyed by the calls below, so the guard is asked before it
                // is used again. If ShowError returns false the window is not closed here, and
                // QueueEnded still enters a battle whose id has already come.
                const engine::AliveGuard alive(me);
                if (ServerRequestChain::ShowError(failure)) me.Close();
                if (alive) me.QueueEnded();
            }),
            engine::WhileAlive(this, &PvPSearching::QueueEnded))
        .AddTo(*this);
}

void PvPSearching::QueueEnded() {
    if (_ended) return;
    _ended = true;
    // The queue ended without a battle, for instance after a cancel.
    if (_battleId.empty()) {
        Close();
        return;
    }
    if (_view) _view->ShowFxFindOpponent();
    AudioService::SendEvent(AudioService::EVENT_MUSIC_FADE_OUT);
    // Static values, so they outlast this window when the scene changes.
    MainServerService::BattleId = _battleId;
    MainServerService::IsMultiplayer = true;
    // Tied to the window: if it is destroyed during the delay, the battle scene is not loaded.
    rx::Timer(START_BATTLE_DELAY)
        .Subscribe(engine::WhileAlive(this, [](PvPSearching&, std::int64_t) {
            SceneTransition::LoadBehindLoadingScreen(BATTLE_SCENE);
        }))
        .AddTo(*this);
}

void PvPSearching::Close() {
    // The refusal closes the window, and the queue's end would close it again.
    _ended = true;
    engine::Object::Destroy(gameObject());
}

void PvPSearching::CancelPressedHandle() {
    // Disabled first, so that a second press does not send a second exit request. The window stays
    // open until the call made in Start ends.
    if (_cancelButton) _cancelButton->SetInteractable(false);
    ServerRequestChain::Run<BaseResponse>([] { return ServerRequest::PvpRandomExit(); }, *this, nullptr);
}
