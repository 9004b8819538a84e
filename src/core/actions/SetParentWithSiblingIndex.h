#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions {

// Moves the target under `Parent` (the scene root when none) keeping its world place, then
// resets what its flags ask and sets its sibling index.
class SetParentWithSiblingIndex : public engine::FsmAction<SetParentWithSiblingIndex> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmGameObject Parent;
    engine::FsmInt Index;
    engine::FsmBool ResetLocalPosition;
    engine::FsmBool ResetLocalRotation;
    engine::FsmBool ResetLocalScale;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions
