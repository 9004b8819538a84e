#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Event.h"

// The source of the push-notification device token. This game registers for no pushes:
// Init has no effect and the token event is never raised.
class RemoteNotificationService : public engine::MonoBehaviour {
public:
    static RemoteNotificationService& Instance();

    void Init() {}
    const rx::Event<const std::string&>& OnDeviceTokenReceived() const { return _onDeviceTokenReceived; }

private:
    rx::Event<const std::string&> _onDeviceTokenReceived;

    static inline engine::Ref<RemoteNotificationService> _instance;
};
