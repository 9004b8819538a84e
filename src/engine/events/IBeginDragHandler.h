#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class PointerEventData;

// Receives OnBeginDrag: a drag of the object started (the pointer passed the drag threshold).
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
