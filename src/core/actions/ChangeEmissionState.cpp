/*
 * Sets a particle system's emission once on entering the state and finishes at once; leaving the
 * state does not set it back.
 */
#include "core/actions/ChangeEmissionState.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/particles/ParticleSystem.h"

namespace StateMachineActions::Particles {

void ChangeEmissionState::Reset() {
    SceneObject = {};
    IsActive = false;
}

void ChangeEmissionState::OnEnter() {
    // A missing object or one without a particle system is passed over silently, and the action
    // still finishes.
    engine::GameObject* target = SceneObject.Value().Get();
    if (auto* particles = target ? target->GetComponent<engine::ParticleSystem>() : nullptr)
        particles->SetEmissionEnabled(IsActive.Value());
    Finish();
}

void ChangeEmissionState::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("IsActive", IsActive);
}

}  // namespace StateMachineActions::Particles
