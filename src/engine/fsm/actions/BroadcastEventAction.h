#pragma once

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Sends `broadcastEvent` to every running machine (its own too, unless `excludeSelf`),
// then finishes. Registered as "BroadcastEvent".
class BroadcastEventAction : public FsmAction<BroadcastEventAction> {
public:
    FsmEvent broadcastEvent;
    FsmBool excludeSelf;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(FsmParameterVisitor& v) override;
};

}  // namespace engine
