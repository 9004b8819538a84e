#pragma once

namespace engine {

class GameObject;

// Render layers over whole object trees.
struct RenderLayers {
    // The object and every descendant, depth first, inactive ones included. Null does nothing.
    static void SetRecursively(GameObject* root, int layer);
};

}  // namespace engine
