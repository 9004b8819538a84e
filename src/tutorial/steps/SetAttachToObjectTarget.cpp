/*
 * Looks up one object by path in Awake and makes it the target of the follower on the same object.
 */
#include "tutorial/steps/SetAttachToObjectTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "ui/scene/AttachTo3DObject.h"

void SetAttachToObjectTarget::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_pathToTarget", _pathToTarget);
}

void SetAttachToObjectTarget::Awake() {
    auto* follower = gameObject()->GetComponent<AttachTo3DObject>();
    // An empty path skips the search. Without a follower or a found object, the target stays
    // unchanged.
    engine::GameObject* target = _pathToTarget.empty() ? nullptr : engine::GameObject::Find(_pathToTarget);
    if (follower && target) follower->Target = engine::Ref<engine::Transform>(target->transform());
}
