#pragma once

#include <any>
#include <vector>

#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Calls the method `methodName` on the target's components: on the component whose
// registered type name (ComponentTypes) is `behaviour`, or on every behaviour of the
// object that handles the message when `behaviour` is none or empty. The methods are the
// behaviours' message handlers (MonoBehaviour::RegisterMessage); the argument is empty
// for no parameters, the value itself for one, and a std::vector<std::any> of the values
// in order for several (scene objects as GameObject*, assets as Object*). A call that
// reaches no handler is logged as a warning. Finishes unless `everyFrame`. Registered as
// "CallMethod".
class CallMethodAction : public FsmAction<CallMethodAction> {
public:
    FsmOwnerDefault gameObject;
    FsmString behaviour;
    FsmString methodName;
    std::vector<FsmVar> parameters;
    FsmBool everyFrame;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
    void VisitParameters(FsmParameterVisitor& v) override;

    static std::any ToArgument(const FsmVar& value);

private:
    void Call();
};

}  // namespace engine
