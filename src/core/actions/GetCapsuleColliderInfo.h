#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions {

// Stores the height and centre of the capsule collider on `Target`; without one it stays
// unfinished.
class GetCapsuleColliderInfo : public engine::FsmAction<GetCapsuleColliderInfo> {
public:
    engine::FsmVector3 Center;
    engine::FsmFloat Height;
    engine::FsmGameObject Target;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions
