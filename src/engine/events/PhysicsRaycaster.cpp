/*
 * Turns physics hits under the pointer into the event system's hit records: the camera on the same
 * object supplies the ray, its length and a layer mask, and each hit collider becomes one result.
 */
#include "engine/events/PhysicsRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/core/Visitor.h"
#include "engine/events/PointerEventData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const {
    return GetComponent<Camera>();
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* camera = eventCamera();
    if (!camera || !camera->isActiveAndEnabled()) return;
    const Ray ray = camera->ScreenPointToRay(Vector3(eventData.position.x, eventData.position.y, 0.0f));
    const float distance = camera->farClipPlane() - camera->nearClipPlane();
    // A layer must be set in both masks; the default event mask of -1 has every bit set and leaves
    // the camera's choice unchanged.
    const auto hits = Physics::RaycastAll(ray, distance, _eventMask & camera->cullingMask());
    // The list may already hold other raycasters' hits. With 3 present, the first hit here gets
    // index 3 - 3 = 0, the next 1, which keeps the physics order when all else ties.
    const std::size_t first = results.size();
    for (const RaycastHit& hit : hits) {
        Collider* collider = hit.collider.Get();
        if (!collider) continue;
        RaycastResult result;
        result.gameObject = collider->gameObject();
        result.module = this;
        result.distance = hit.distance;
        result.index = static_cast<float>(results.size() - first);
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = eventData.position;
        results.push_back(result);
    }
}

void PhysicsRaycaster::Visit(Visitor& visitor) {
    BaseRaycaster::Visit(visitor);
    visitor.Field("eventMask", _eventMask);
}

}  // namespace engine
