/*
 * Copies the active scene's name into a state machine variable once, as the state is entered, and
 * finishes in the same call.
 */
#include "core/actions/SceneNameToString.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions {

void SceneNameToString::Reset() {
    StringVariable = {};
}

void SceneNameToString::OnEnter() {
    // With no variable chosen, the name isn't even looked up.
    if (!StringVariable.IsNone()) StringVariable.SetValue(engine::SceneManager::GetActiveScene().name());
    Finish();
}

void SceneNameToString::VisitParameters(engine::FsmParameterVisitor& v) {
    v("StringVariable", StringVariable);
}

}  // namespace StateMachineActions
