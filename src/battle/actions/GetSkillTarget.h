#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::AnimationSystemActions {

// Sets `Target` to the pet object of the skill's target slot (none outside a battle).
class GetSkillTarget : public engine::FsmAction<GetSkillTarget> {
public:
    engine::FsmGameObject Target;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::AnimationSystemActions
