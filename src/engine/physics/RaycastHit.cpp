/*
 * Reaches the hit's transform through its collider reference, giving null when that reads null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

Transform* RaycastHit::transform() const {
    const Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
