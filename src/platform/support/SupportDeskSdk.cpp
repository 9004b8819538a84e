/*
 * Queues support callbacks and delivers each as a message to a scene object looked up by name.
 */
#include "platform/support/SupportDeskSdk.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/SendMessageOptions.h"
#include "rx/MainThreadScheduler.h"

namespace platform {

void SupportDeskSdk::Send(const std::string& receiverObjectName, const std::string& message,
                          const std::string& argument) {
    _scheduled.Add(rx::MainThread().ScheduleNextFrame([receiverObjectName, message, argument] {
        // The lookup waits until delivery, so the receiver need not exist yet at Send; if none is
        // found, the message is dropped.
        if (engine::GameObject* receiver = engine::GameObject::Find(receiverObjectName))
            receiver->SendMessage(message, std::any(argument), engine::SendMessageOptions::DontRequireReceiver);
    }));
}

}  // namespace platform
