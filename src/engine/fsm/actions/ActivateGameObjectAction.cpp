#include "engine/fsm/actions/ActivateGameObjectAction.h"

#include "engine/fsm/Fsm.h"

namespace engine {

void ActivateGameObjectAction::Reset() {
    gameObject = FsmOwnerDefault::Owner();
    activate = true;
}

void ActivateGameObjectAction::OnEnter() {
    // Finish first: switching off the machine's own object stops the machine.
    Finish();
    if (GameObject* target = gameObject.Resolve(Machine())) target->SetActive(activate.Value());
}

void ActivateGameObjectAction::VisitParameters(FsmParameterVisitor& v) {
    v("gameObject", gameObject);
    v("activate", activate);
}

}  // namespace engine
