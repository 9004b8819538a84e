#include "engine/fsm/actions/SendEventAction.h"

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
        for (auto* machine : target->GetComponents<StateMachine>()) {
            Ref<StateMachine> alive(machine);
            if (alive) alive->SendEvent(sendEvent.Name());
        }
    }
    Finish();
}

void SendEventAction::VisitParameters(FsmParameterVisitor& v) {
    v("sendEvent", sendEvent);
    v("gameObject", gameObject);
}

}  // namespace engine
