#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// Receives OnPointerExit: the pointer left the object.
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
