/*
 * Declares a one-shot action that reorders an object under its present parent, with the object and
 * the index both supplied as state machine parameters.
 */
#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions {

// Sets the target's sibling index.
class SetSiblingIndex : public engine::FsmAction<SetSiblingIndex> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmInt Index;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions
