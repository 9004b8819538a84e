#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/RaycastResult.h"

namespace engine {

class PointerEventData;

// Finds what lies under a pointer for the event system. Every active and enabled
// raycaster takes part in EventSystem::RaycastAll.
class BaseRaycaster : public MonoBehaviour {
public:
    // Appends this raycaster's hits for the pointer's position.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;

    // Raycasters of higher priority come first in the event system's order.
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;
    // The raycaster whose hits share one depth order with this one's (the root canvas's).
    virtual const BaseRaycaster* rootRaycaster() const { return this; }

    // The raycasters that are active and enabled, in the order they were enabled.
    static std::vector<BaseRaycaster*> All();

protected:
    BaseRaycaster() = default;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
