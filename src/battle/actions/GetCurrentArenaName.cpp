/*
 * Reads the arena name from the presenter on the "Client" object into a variable and finishes in
 * the same step.
 */
#include "battle/actions/GetCurrentArenaName.h"

#include "battle/BattlePresenter.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions {

void GetCurrentArenaName::Reset() {
    StringVariable = {};
}

void GetCurrentArenaName::OnEnter() {
    if (!StringVariable.IsNone()) {
        engine::GameObject* client = engine::GameObject::Find("Client");
        auto* presenter = client ? client->GetComponent<BattlePresenter>() : nullptr;
        // Each link may be missing, and Arena itself may be unset, so it is tested before being
        // dereferenced.
        if (presenter && presenter->Arena) StringVariable.SetValue(*presenter->Arena);
    }
    Finish();
}

void GetCurrentArenaName::VisitParameters(engine::FsmParameterVisitor& v) {
    v("StringVariable", StringVariable);
}

}  // namespace StateMachineActions
