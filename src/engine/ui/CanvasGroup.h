#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree: its alpha multiplies the alphas of the groups above
// it, a group that is not interactable makes every control below it not interactable,
// and one that does not block raycasts lets pointers pass through everything below it.
// `ignoreParentGroups` stops the effect of the groups above.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return _alpha < 0.0f ? 0.0f : (_alpha > 1.0f ? 1.0f : _alpha); }
    // Kept within 0..1.
    void SetAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The product of the enabled groups' alphas on the object and above it.
    static float AlphaInHierarchy(const GameObject* object);
    static bool InteractableInHierarchy(const GameObject* object);
    static bool BlocksRaycastsInHierarchy(const GameObject* object);

    void Visit(Visitor& visitor) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
