#include "battle/PvPSearching.h"

#include "core/audio/AudioService.h"
#include "core/caches/CreaturesCacheService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Visitor.h"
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
    const engine::Ref<PvPSearching> self(this);
    ServerRequest::ProfilePvpRandomEnterProgressive(CreaturesCacheService::GetPvpTeamCache())
        .Subscribe(
            [self](const ProfilePvPStatusResponse& answer) {
                if (self) self->_battleId = answer.BattleId;
            },
            [self](std::exception_ptr failure) {
                if (!self) return;
                if (ServerRequestChain::ShowError(failure)) self->Close();
                if (self) self->QueueEnded();
            },
            [self] {
                if (self) self->QueueEnded();
            })
        .AddTo(*this);
}

void PvPSearching::QueueEnded() {
    if (_ended) return;
    _ended = true;
    if (_battleId.empty()) {
        Close();
        return;
    }
    if (_view) _view->ShowFxFindOpponent();
    AudioService::SendEvent(AudioService::EVENT_MUSIC_FADE_OUT);
    MainServerService::BattleId = _battleId;
    MainServerService::IsMultiplayer = true;
    const engine::Ref<PvPSearching> self(this);
    rx::Timer(START_BATTLE_DELAY)
        .Subscribe([self](std::int64_t) {
            if (self) SceneTransition::LoadBehindLoadingScreen(BATTLE_SCENE);
        })
        .AddTo(*this);
}

void PvPSearching::Close() {
    // The refusal closes the window, and the queue's end would close it again.
    _ended = true;
    engine::Object::Destroy(gameObject());
}

void PvPSearching::CancelPressedHandle() {
    if (_cancelButton) _cancelButton->SetInteractable(false);
    ServerRequestChain::Run<BaseResponse>([] { return ServerRequest::PvpRandomExit(); }, *this, nullptr);
}
