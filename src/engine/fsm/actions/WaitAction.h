#pragma once

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Finishes after `time` seconds (of game time, or of real time with `realTime`) and then
// sends `finishEvent`. Registered as "Wait".
class WaitAction : public FsmAction<WaitAction> {
public:
    FsmFloat time;
    FsmEvent finishEvent;
    FsmBool realTime;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
    void VisitParameters(FsmParameterVisitor& v) override;

private:
    double Now() const;
    void Done();

    double _start = 0.0;
};

}  // namespace engine
