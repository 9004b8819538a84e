#pragma once

namespace engine {

class ComponentTypes;

// Names for content of the camera, collider and renderer components ("Camera",
// "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshRenderer", "SkinnedMeshRenderer").
struct SpatialComponentTypes {
    static void Register(ComponentTypes& types);
};

}  // namespace engine
