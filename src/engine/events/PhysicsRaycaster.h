#pragma once

#include <vector>

#include "engine/events/BaseRaycaster.h"

namespace engine {

class Camera;

// Hit-tests the 3D colliders seen by the camera on its object: a ray from the camera
// through the pointer's screen point, up to the far clip plane, against the layers in
// both the event mask and the camera's culling mask. Hits come nearest first, behind
// every overlay canvas.
class PhysicsRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    Camera* eventCamera() const;
    int eventMask() const { return _eventMask; }
    void SetEventMask(int mask) { _eventMask = mask; }

    void Visit(Visitor& visitor) override;

private:
    int _eventMask = -1;
};

}  // namespace engine
