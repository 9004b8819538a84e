/*
 * Ties each spatial component class to the name content uses for it, in the registry the caller
 * passes in.
 */
#include "engine/camera/SpatialComponentTypes.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void SpatialComponentTypes::Register(ComponentTypes& types) {
    // Content refers to these strings, so renaming a class can leave them alone, while changing a
    // string breaks content that uses it.
    types.Register<Camera>("Camera");
    types.Register<BoxCollider>("BoxCollider");
    types.Register<SphereCollider>("SphereCollider");
    types.Register<CapsuleCollider>("CapsuleCollider");
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
}

}  // namespace engine
