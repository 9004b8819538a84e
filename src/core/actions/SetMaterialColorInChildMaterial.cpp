/*
 * Recolours one material below a target object as the state is entered, with the colour read from
 * the action's parameter at that moment.
 */
#include "core/actions/SetMaterialColorInChildMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace StateMachineActions::AnimationSystemActions {

void SetMaterialColorInChildMaterial::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    // Opaque black: the fourth component, alpha, is 1.
    MaterialColor = engine::Color(0, 0, 0, 1);
}

void SetMaterialColorInChildMaterial::OnEnter() {
    engine::GameObject* target = SceneObject.Resolve(Machine());
    if (!target) return;
    // A target with no skinned mesh, or a mesh with no material, changes nothing, but the action
    // still finishes.
    if (auto* skinned = target->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        if (auto* material = skinned->material()) material->SetColor(MaterialColor.Value());
    Finish();
}

void SetMaterialColorInChildMaterial::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("MaterialColor", MaterialColor);
}

}  // namespace StateMachineActions::AnimationSystemActions
