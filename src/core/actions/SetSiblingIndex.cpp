/*
 * Moves an object to a given place among its siblings on state entry, leaving its parent as it is;
 * an unresolved target is skipped and the action still finishes.
 */
#include "core/actions/SetSiblingIndex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions {

void SetSiblingIndex::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    Index = {};
}

void SetSiblingIndex::OnEnter() {
    if (engine::GameObject* target = SceneObject.Resolve(Machine())) target->transform()->SetSiblingIndex(Index.Value());
    Finish();
}

void SetSiblingIndex::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("Index", Index);
}

}  // namespace StateMachineActions
