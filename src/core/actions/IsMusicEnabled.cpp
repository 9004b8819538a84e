/*
 * Reads the music setting from AudioService once on entering the state, then finishes; a later
 * change is not followed while the state stays active.
 */
#include "core/actions/IsMusicEnabled.h"

#include "core/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::Audio {

void IsMusicEnabled::Reset() {
    MusicEnabled = {};
}

void IsMusicEnabled::OnEnter() {
    MusicEnabled.SetValue(AudioService::MusicEnabled());
    Finish();
}

void IsMusicEnabled::VisitParameters(engine::FsmParameterVisitor& v) {
    v("MusicEnabled", MusicEnabled);
}

}  // namespace StateMachineActions::Audio
