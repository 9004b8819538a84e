/*
 * Reparents an object in one step on state entry: first the parent, then the requested local
 * resets, then the place among the siblings. A target that can't be resolved skips all of this and
 * the action still finishes.
 */
#include "core/actions/SetParentWithSiblingIndex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions {

void SetParentWithSiblingIndex::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    Parent = {};
    Index = {};
    ResetLocalPosition = {};
    ResetLocalRotation = {};
    ResetLocalScale = {};
}

void SetParentWithSiblingIndex::OnEnter() {
    if (engine::GameObject* target = SceneObject.Resolve(Machine())) {
        engine::GameObject* parent = Parent.Value().Get();
        auto* t = target->transform();
        // Keeping the world place rewrites the local values, so the resets must follow. Under an
        // unrotated, unscaled parent at x = 2, a target at x = 5 gets local x = 3, which a
        // position reset turns into 0.
        t->SetParent(parent ? parent->transform() : nullptr, true);
        if (ResetLocalPosition.Value()) t->SetLocalPosition(engine::Vector3(0, 0, 0));
        if (ResetLocalRotation.Value()) t->SetLocalRotation(engine::Quaternion::identity);
        if (ResetLocalScale.Value()) t->SetLocalScale(engine::Vector3(1, 1, 1));
        // Comes after SetParent because the index counts among the new parent's children.
        t->SetSiblingIndex(Index.Value());
    }
    Finish();
}

void SetParentWithSiblingIndex::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("Parent", Parent);
    v("Index", Index);
    v("ResetLocalPosition", ResetLocalPosition);
    v("ResetLocalRotation", ResetLocalRotation);
    v("ResetLocalScale", ResetLocalScale);
}

}  // namespace StateMachineActions
