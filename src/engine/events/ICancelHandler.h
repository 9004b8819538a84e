#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Receives OnCancel: the cancel button went down while the object is selected.
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

}  // namespace engine
