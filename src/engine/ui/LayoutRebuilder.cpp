/*
 * Runs one layout pass over a subtree from a snapshot of its live elements and controllers. Each
 * axis is measured over the element list in reverse and then applied over the controller list
 * forwards. Widths are applied before heights are measured, so a height can depend on the width
 * just given. The lists hold raw pointers, so the components must outlive the pass, and any added
 * during it are not visited.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A component that is not a Behaviour has no enabled state and counts as live.
bool IsLive(const Component* component) {
    const auto* behaviour = ComponentCast::As<Behaviour>(component);
    return !behaviour || behaviour->isActiveAndEnabled();
}

// The active objects of the tree, parents before children.
void Collect(Transform* t, std::vector<GameObject*>& out) {
    // Returning before the loop drops the whole subtree. With an inactive root both lists stay
    // empty and just the final SyncTree acts.
    if (!t->gameObject()->activeInHierarchy()) return;
    out.push_back(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
}

struct Parts {
    std::vector<ILayoutElement*> elements;        // parents first
    std::vector<ILayoutController*> controllers;  // parents first; self fitters before groups on one object
};

Parts Gather(const std::vector<GameObject*>& objects) {
    Parts parts;
    for (GameObject* object : objects) {
        // Groups wait here until all components of the object are seen, so a group listed before a
        // fitter still runs after it.
        std::vector<ILayoutController*> groups;
        for (const auto& component : object->components()) {
            if (!IsLive(component.get())) continue;
            // The two casts are independent: a component that is both element and controller lands
            // in both lists.
            if (auto* element = ComponentCast::As<ILayoutElement>(component.get()))
                parts.elements.push_back(element);
            if (auto* controller = ComponentCast::As<ILayoutController>(component.get())) {
                if (ComponentCast::As<ContentSizeFitter>(component.get()))
                    parts.controllers.push_back(controller);
                else
                    groups.push_back(controller);
            }
        }
        parts.controllers.insert(parts.controllers.end(), groups.begin(), groups.end());
    }
    return parts;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<GameObject*> objects;
    Collect(&root, objects);
    const Parts parts = Gather(objects);
    // Reversing a parents-first list puts each child before its parent: root, A, A1, B is measured
    // as B, A1, A, root.
    for (auto it = parts.elements.rbegin(); it != parts.elements.rend(); ++it)
        (*it)->CalculateLayoutInputHorizontal();
    for (ILayoutController* controller : parts.controllers) controller->SetLayoutHorizontal();
    for (auto it = parts.elements.rbegin(); it != parts.elements.rend(); ++it)
        (*it)->CalculateLayoutInputVertical();
    for (ILayoutController* controller : parts.controllers) controller->SetLayoutVertical();
    // The rectangle setters write just their own position, so a child placed before its parent's
    // final size is resolved again here.
    root.SyncTree();
}

}  // namespace engine
