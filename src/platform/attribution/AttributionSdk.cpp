/*
 * Records each report in plain fields and lists, without sending it anywhere. Only
 * GetConversionData acts on other objects: it schedules a message for the next frame, provided
 * SetConversionData has supplied a text before the request.
 */
#include "platform/attribution/AttributionSdk.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SendMessageOptions.h"
#include "rx/MainThreadScheduler.h"

namespace platform {

void AttributionSdk::SetDeveloperKey(const std::string& key) {
    _developerKey = key;
}

void AttributionSdk::SetAppId(const std::string& appId) {
    _appId = appId;
}

void AttributionSdk::StartSdk(const std::string& developerKey) {
    // Replaces a key given earlier through SetDeveloperKey.
    _developerKey = developerKey;
    ++_startCount;
}

void AttributionSdk::SetCurrencyCode(const std::string& currencyCode) {
    _currencyCodes.push_back(currencyCode);
}

void AttributionSdk::TrackEvent(const std::string& name, const EventValues& values) {
    _events.push_back({name, values});
}

void AttributionSdk::GetConversionData(const std::string& receiverObjectName) {
    if (!_conversionData) return;
    // The text is copied now, so a later SetConversionData does not alter this delivery. The
    // receiver is looked up only when the frame runs, and nothing is sent if none is found.
    rx::MainThread().ScheduleNextFrame([receiverObjectName, data = *_conversionData] {
        if (engine::GameObject* receiver = engine::GameObject::Find(receiverObjectName))
            receiver->SendMessage(CONVERSION_DATA_MESSAGE, std::any(data), engine::SendMessageOptions::DontRequireReceiver);
    });
}

void AttributionSdk::SetConversionData(std::optional<std::string> data) {
    _conversionData = std::move(data);
}

}  // namespace platform
