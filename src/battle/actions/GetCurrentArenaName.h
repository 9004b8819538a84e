#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions {

// Stores the connected battle's arena name; leaves the variable as it is before the reply.
class GetCurrentArenaName : public engine::FsmAction<GetCurrentArenaName> {
public:
    engine::FsmString StringVariable;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions
