/*
 * Puts an object tree on one layer by recursion through the transforms, setting each parent before
 * its children.
 */
#include "engine/render/RenderLayers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void RenderLayers::SetRecursively(GameObject* root, int layer) {
    if (!root) return;
    root->SetLayer(layer);
    Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) SetRecursively(t->GetChild(i)->gameObject(), layer);
}

}  // namespace engine
