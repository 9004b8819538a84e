#pragma once

#include <vector>

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::AnimationSystemActions {

// Fills `Targets` with the pet objects hit by the skill animation `Id`, in atom order; entries
// without a slot (or a list that reset left absent) stay empty.
class GetAttackTargets : public engine::FsmAction<GetAttackTargets> {
public:
    engine::FsmString Id;
    std::vector<engine::FsmGameObject> Targets;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::AnimationSystemActions
