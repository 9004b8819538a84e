#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// Receives OnPointerUp: the pointer that went down over the object was released.
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
