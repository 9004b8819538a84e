#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// Receives OnDrop: a drag was released over the object.
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
