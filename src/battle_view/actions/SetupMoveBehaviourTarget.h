#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::AnimationSystemActions {

// Points the move behaviour on `MoveBehaviour`'s object at `Target` and plays it.
class SetupMoveBehaviourTarget : public engine::FsmAction<SetupMoveBehaviourTarget> {
public:
    engine::FsmGameObject Target;
    engine::FsmGameObject MoveBehaviour;
    engine::FsmFloat Time;
    engine::FsmBool LookAtNext;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::AnimationSystemActions
