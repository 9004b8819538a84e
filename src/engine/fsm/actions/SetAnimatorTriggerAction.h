#pragma once

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Fires the trigger named `trigger` on the target's animator, then finishes. Registered
// as "SetAnimatorTrigger".
class SetAnimatorTriggerAction : public FsmAction<SetAnimatorTriggerAction> {
public:
    FsmOwnerDefault gameObject;
    FsmString trigger;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(FsmParameterVisitor& v) override;
};

}  // namespace engine
