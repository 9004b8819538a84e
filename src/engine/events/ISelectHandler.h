#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Receives OnSelect: the object became the selected one.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

}  // namespace engine
