#pragma once

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Switches the target object on or off by `activate`, then finishes. Registered as
// "ActivateGameObject".
class ActivateGameObjectAction : public FsmAction<ActivateGameObjectAction> {
public:
    FsmOwnerDefault gameObject;
    FsmBool activate;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(FsmParameterVisitor& v) override;
};

}  // namespace engine
