#pragma once

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Copies the values that came with the event that led into the state into the bound
// variables (each only when set), then finishes. Registered as "GetEventInfo".
class GetEventInfoAction : public FsmAction<GetEventInfoAction> {
public:
    FsmInt getIntData;
    FsmFloat getFloatData;
    FsmBool getBoolData;
    FsmString getStringData;
    FsmVector3 getVector3Data;
    FsmGameObject getGameObjectData;
    FsmObject getObjectData;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(FsmParameterVisitor& v) override;
};

}  // namespace engine
