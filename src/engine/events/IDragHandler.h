#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// Receives OnDrag: the pointer moved while dragging the object.
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
