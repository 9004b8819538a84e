/*
 * Reads a capsule collider once on entering the state and writes its measurements to the variables
 * that are bound.
 */
#include "core/actions/GetCapsuleColliderInfo.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/physics/CapsuleCollider.h"

namespace StateMachineActions {

void GetCapsuleColliderInfo::Reset() {
    Center = {};
    Height = {};
}

void GetCapsuleColliderInfo::OnEnter() {
    engine::GameObject* target = Target.Value().Get();
    auto* capsule = target ? target->GetComponent<engine::CapsuleCollider>() : nullptr;
    // Returning before Finish leaves the action open, so a state that waits for it goes no
    // further.
    if (!capsule) return;
    // Each output is optional; an unbound one is skipped.
    if (!Height.IsNone()) Height.SetValue(capsule->height());
    if (!Center.IsNone()) Center.SetValue(capsule->center());
    Finish();
}

void GetCapsuleColliderInfo::VisitParameters(engine::FsmParameterVisitor& v) {
    v("Center", Center);
    v("Height", Height);
    v("Target", Target);
}

}  // namespace StateMachineActions
