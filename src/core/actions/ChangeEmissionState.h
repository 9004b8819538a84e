#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::Particles {

// Switches the emission of the particle system on `SceneObject`'s object.
class ChangeEmissionState : public engine::FsmAction<ChangeEmissionState> {
public:
    engine::FsmGameObject SceneObject;
    engine::FsmBool IsActive;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::Particles
