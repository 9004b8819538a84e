#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::UI {

// Sets the text of the interface text on `Target`'s object.
class SetUIText : public engine::FsmAction<SetUIText> {
public:
    engine::FsmString Value;
    engine::FsmGameObject Target;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::UI
