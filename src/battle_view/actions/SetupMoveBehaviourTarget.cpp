/*
 * On entering the state, finds the move component on the holder object, hands it the action's
 * parameters and starts it.
 */
#include "battle_view/actions/SetupMoveBehaviourTarget.h"

#include "battle_view/VMoveToTargetBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::AnimationSystemActions {

void SetupMoveBehaviourTarget::Reset() {
    Target = {};
    MoveBehaviour = {};
    Time = {};
    LookAtNext = {};
}

void SetupMoveBehaviourTarget::OnEnter() {
    engine::GameObject* holder = MoveBehaviour.IsNone() ? nullptr : MoveBehaviour.Value().Get();
    auto* move = holder ? holder->GetComponent<VMoveToTargetBehaviour>() : nullptr;
    if (move) {
        engine::GameObject* target = Target.Value().Get();
        // The target is written even when it is null, whereas the two optional parameters below
        // keep the component's own values when unset.
        move->Target = target ? target->transform() : nullptr;
        if (!LookAtNext.IsNone()) move->LookAtNext = LookAtNext.Value();
        if (!Time.IsNone()) move->Time = Time.Value();
        move->Play();
    }
    // Reached right after Play, and also when no component was found, so the action does not stay
    // open.
    Finish();
}

void SetupMoveBehaviourTarget::VisitParameters(engine::FsmParameterVisitor& v) {
    v("Target", Target);
    v("MoveBehaviour", MoveBehaviour);
    v("Time", Time);
    v("LookAtNext", LookAtNext);
}

}  // namespace StateMachineActions::AnimationSystemActions
