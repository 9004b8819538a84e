/*
 * Passes the clip held in a state machine variable to the audio service and finishes in the same
 * call, without waiting for the sound to end.
 */
#include "core/actions/KestromPlaySound.h"

#include "core/audio/AudioService.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::Audio {

void KestromPlaySound::OnEnter() {
    // An object of another type casts to null, which PlaySound ignores.
    auto* clip = dynamic_cast<engine::AudioClip*>(AudioClip.Value().Get());
    if (auto* audio = AudioService::Instance()) audio->PlaySound(clip);
    Finish();
    SendEvent(FinishEvent);
}

void KestromPlaySound::VisitParameters(engine::FsmParameterVisitor& v) {
    v("AudioClip", AudioClip);
    v("FinishEvent", FinishEvent);
}

}  // namespace StateMachineActions::Audio
