#include "engine/fsm/actions/SendEventAction.h"

#include <string>
#include <vector>

#include "engine/fsm/StateMachine.h"

namespace engine {

void SendEventAction::Reset() {
    sendEvent = {};
    gameObject = FsmGameObject::None();
}

void SendEventAction::OnEnter() {
    if (gameObject.IsNone()) {
        SendEvent(sendEvent);
    } else if (GameObject* target = gameObject.Value().Get(); target && !sendEvent.IsNone()) {
        // Handles first, and the name copied: a receiver may destroy the others or replace
        // this action's machine.
        const std::string name = sendEvent.Name();
        std::vector<Ref<StateMachine>> machines;
        for (auto* machine : target->GetComponents<StateMachine>()) machines.emplace_back(machine);
        for (auto& machine : machines)
            if (machine) machine->SendEvent(name);
    }
    Finish();
}

void SendEventAction::VisitParameters(FsmParameterVisitor& v) {
    v("sendEvent", sendEvent);
    v("gameObject", gameObject);
}

}  // namespace engine
