/*
 * Answers how the canvas groups on an object and its ancestors combine: alphas multiply, while
 * interactability and raycast blocking need every group visited to agree. The three queries share
 * one upward walk and recompute on each call, so nothing is cached.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

namespace engine {
namespace {

// Visits the enabled groups from the object upwards until one ignores its parents or
// `visit` returns false.
void ForEachGroup(const GameObject* object, const std::function<bool(const CanvasGroup&)>& visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            stop = stop || group->ignoreParentGroups();
        }
        // Tested only after every group on this object has been visited, so the ignoring group and
        // its siblings still count, and just the ancestors are cut off.
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::AlphaInHierarchy(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Alphas of 0.5 on the child and 0.5 on the parent give 0.25, or 0.5 if the child's group
        // ignores its parents.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableInHierarchy(const GameObject* object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        interactable = g.interactable();
        // Returning the value ends the walk at the first false, so a later true can't overwrite
        // it; with no groups the result stays true.
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

void CanvasGroup::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("alpha", _alpha);
    visitor.Field("interactable", _interactable);
    visitor.Field("blocksRaycasts", _blocksRaycasts);
    visitor.Field("ignoreParentGroups", _ignoreParentGroups);
}

}  // namespace engine
