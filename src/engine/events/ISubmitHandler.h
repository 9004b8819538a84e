#pragma once

#include "engine/events/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Receives OnSubmit: the submit button went down while the object is selected.
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};

}  // namespace engine
