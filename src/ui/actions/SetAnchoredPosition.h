#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::UI {

// Sets the target's anchored position from `Vector` (or its current one) with x, y, z
// replaced where bound; z is dropped. It never finishes.
class SetAnchoredPosition : public engine::FsmAction<SetAnchoredPosition> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmVector3 Vector;
    engine::FsmFloat x;
    engine::FsmFloat y;
    engine::FsmFloat z;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::UI
