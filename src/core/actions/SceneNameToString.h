/*
 * Declares a one-shot action whose string variable holds the scene name as it was on entry; a
 * later scene change doesn't update it.
 */
#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions {

// Stores the active scene's name.
class SceneNameToString : public engine::FsmAction<SceneNameToString> {
public:
    engine::FsmString StringVariable;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions
