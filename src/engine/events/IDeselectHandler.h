#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Receives OnDeselect: the object stopped being the selected one.
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace engine
