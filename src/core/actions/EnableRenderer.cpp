/*
 * Picks a renderer on entering the state, switches it and remembers it in componentTarget, which
 * OnExit then uses to switch the same renderer back.
 */
#include "core/actions/EnableRenderer.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions {

void EnableRenderer::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    Behaviour = {};
    Component = nullptr;
    Enable = true;
    ResetOnExit = true;
}

void EnableRenderer::OnEnter() {
    engine::GameObject* target = SceneObject.Resolve(Machine());
    if (!target) return Finish();
    // A directly set component wins over the name. If neither leads to a renderer, a warning is
    // logged and the action still finishes.
    componentTarget = Component ? Component.Get() : Named(*target);
    if (!componentTarget)
        LogWarning(" " + target->name() + " missing behaviour: " + Behaviour.Value());
    else
        componentTarget->SetEnabled(Enable.Value());
    Finish();
}

void EnableRenderer::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("Behaviour", Behaviour);
    v("Enable", Enable);
    v("ResetOnExit", ResetOnExit);
}

// Compares registered type names and returns the first renderer that matches, so a second one of
// the same type is not reached.
engine::Renderer* EnableRenderer::Named(const engine::GameObject& target) const {
    for (const auto& component : target.components()) {
        auto* renderer = dynamic_cast<engine::Renderer*>(component.get());
        if (renderer && engine::ComponentTypes::Global().NameOf(*renderer) == Behaviour.Value()) return renderer;
    }
    return nullptr;
}

// Writes the opposite of Enable, not the state found on entry: a renderer already on before Enable
// = true is off afterwards.
void EnableRenderer::OnExit() {
    if (componentTarget && ResetOnExit.Value()) componentTarget->SetEnabled(!Enable.Value());
}

std::string EnableRenderer::ErrorCheck() const {
    // Without a machine the owner cannot be resolved, so nothing is reported.
    if (!HasMachine()) return {};
    engine::GameObject* target = SceneObject.Resolve(Machine());
    if (target && !Component && !Behaviour.IsNone() && !Behaviour.Value().empty() && !Named(*target))
        return "Behaviour missing";
    return {};
}

}  // namespace StateMachineActions
