#pragma once

#include "engine/events/PointerEventData.h"
#include "rx/Event.h"

// The game input module's global pointer notifications: every press, drag and release,
// whatever lies under the pointer. Watchers find the module with Find and add their
// handlers while they watch; the handle Add returns removes them.
class IPointerNotifications {
public:
    virtual ~IPointerNotifications() = default;

    virtual const rx::Event<const engine::PointerEventData&>& OnPointerDown() const = 0;
    virtual const rx::Event<const engine::PointerEventData&>& OnPointerDrag() const = 0;
    virtual const rx::Event<const engine::PointerEventData&>& OnPointerUp() const = 0;

    // The first component of the loaded scenes that gives these notifications; null when none.
    static IPointerNotifications* Find();
};
