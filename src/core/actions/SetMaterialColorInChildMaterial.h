#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::AnimationSystemActions {

// Colours the own material of the first skinned mesh under the target; without a target it
// stays unfinished.
class SetMaterialColorInChildMaterial : public engine::FsmAction<SetMaterialColorInChildMaterial> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmColor MaterialColor;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::AnimationSystemActions
