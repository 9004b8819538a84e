#pragma once

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Sends `sendEvent` to the action's own machine, or, when `gameObject` is set, to every
// machine on that object in their order; then finishes. Registered as "SendEvent".
class SendEventAction : public FsmAction<SendEventAction> {
public:
    FsmEvent sendEvent;
    FsmGameObject gameObject;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(FsmParameterVisitor& v) override;
};

}  // namespace engine
