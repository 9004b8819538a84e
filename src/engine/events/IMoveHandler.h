#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class AxisEventData;

// Receives OnMove: navigation moved while the object is selected.
class IMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnMove(AxisEventData& eventData) = 0;
};

}  // namespace engine
