#pragma once

#include "engine/core/MonoBehaviour.h"

namespace platform {

// The attribution SDK's receiver of its messages on the game's scene object: it notes
// the conversion data it is sent on the log.
class AttributionCallbackReceiver : public engine::MonoBehaviour {
protected:
    void Awake() override;
};

}  // namespace platform
