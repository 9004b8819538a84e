/*
 * Registers a handler at Awake that logs the conversion message; the pointer form of any_cast
 * yields null for a non-string argument, which is then logged as empty text.
 */
#include "platform/attribution/AttributionCallbackReceiver.h"

#include <string>

#include "engine/core/Debug.h"
#include "platform/attribution/AttributionSdk.h"

namespace platform {

void AttributionCallbackReceiver::Awake() {
    RegisterMessage(AttributionSdk::CONVERSION_DATA_MESSAGE, [](const std::any& argument) {
        const auto* data = std::any_cast<std::string>(&argument);
        engine::Debug::Log(std::string(AttributionSdk::CONVERSION_DATA_MESSAGE) + ": " + (data ? *data : std::string()));
    });
}

}  // namespace platform
