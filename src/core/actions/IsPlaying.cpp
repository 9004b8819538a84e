/*
 * Takes one reading of an audio source on entering the state and finishes, without watching for
 * the sound to end.
 */
#include "core/actions/IsPlaying.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::Audio {

void IsPlaying::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    StoreVariable = {};
}

void IsPlaying::OnEnter() {
    // With no variable to store into, the lookup is skipped.
    if (!StoreVariable.IsNone()) {
        engine::GameObject* target = SceneObject.Resolve(Machine());
        auto* source = target ? target->GetComponent<engine::AudioSource>() : nullptr;
        // A missing object or audio source is stored as false, just like a silent one.
        StoreVariable.SetValue(source && source->isPlaying());
    }
    Finish();
}

void IsPlaying::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("StoreVariable", StoreVariable);
}

}  // namespace StateMachineActions::Audio
