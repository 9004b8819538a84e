#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::UI {

// Gives the target its own canvas sorted just above the default canvas.
class AddLocalCanvas : public engine::FsmAction<AddLocalCanvas> {
public:
    engine::FsmOwnerDefault SceneObject;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::UI
