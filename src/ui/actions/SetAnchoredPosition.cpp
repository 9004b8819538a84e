/*
 * State machine action that builds an anchored position from a base vector and per-axis overrides,
 * then writes it to the target's RectTransform. Reset leaves the overrides unbound, so an axis
 * changes the base only once it is given a value.
 */
#include "ui/actions/SetAnchoredPosition.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/ui/RectTransform.h"

namespace StateMachineActions::UI {

void SetAnchoredPosition::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    Vector = {};
    // None rather than zero, because a bound zero would overwrite the axis.
    x = engine::FsmFloat::None();
    y = engine::FsmFloat::None();
    z = engine::FsmFloat::None();
}

void SetAnchoredPosition::OnEnter() {
    engine::GameObject* target = SceneObject.Resolve(Machine());
    auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // With no Vector, the current position is the base, so unbound axes stay where they are.
    engine::Vector3 value = Vector.IsNone() ? engine::Vector3(rect->anchoredPosition().x, rect->anchoredPosition().y, 0)
                                            : Vector.Value();
    // Overrides come after the base: Vector (10, 20, 0) with only y bound to 5 gives (10, 5).
    if (!x.IsNone()) value.x = x.Value();
    if (!y.IsNone()) value.y = y.Value();
    if (!z.IsNone()) value.z = z.Value();
    rect->SetAnchoredPosition(engine::Vector2(value.x, value.y));
}

void SetAnchoredPosition::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("Vector", Vector);
    v("x", x);
    v("y", y);
    v("z", z);
}

}  // namespace StateMachineActions::UI
