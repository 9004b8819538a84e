/*
 * Takes one reading of both volumes from AudioService on entering the state and finishes; later
 * volume changes do not reach the variables until the state is entered again.
 */
#include "core/actions/GetGameVolume.h"

#include "core/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::Audio {

void GetGameVolume::Reset() {
    SoundVolume = {};
    MusicVolume = {};
}

void GetGameVolume::OnEnter() {
    SoundVolume.SetValue(AudioService::SoundVolume());
    MusicVolume.SetValue(AudioService::MusicVolume());
    Finish();
}

void GetGameVolume::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SoundVolume", SoundVolume);
    v("MusicVolume", MusicVolume);
}

}  // namespace StateMachineActions::Audio
