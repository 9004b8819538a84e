#pragma once

#include <string>

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions {

// Sends `isTrue` in the battle scene when a boss machine is there, else `isFalse`.
class IsBossBattle : public engine::FsmAction<IsBossBattle> {
public:
    engine::FsmEvent isTrue;
    engine::FsmEvent isFalse;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions
