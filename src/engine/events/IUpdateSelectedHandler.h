#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Receives OnUpdateSelected: once a frame while the object is selected.
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

}  // namespace engine
