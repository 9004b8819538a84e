#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Singleton.h"

namespace platform {

// The install-attribution SDK. Reporting is fire-and-forget, so a desktop build, which
// has no such SDK, simply keeps what it was told (tests read it back). Conversion data
// exists only when a test or a build puts it there; it is then delivered, on a later
// frame, as the message "onConversionDataSuccess" to the receiver object named in the
// request. Main thread only.
class AttributionSdk : public engine::Singleton<AttributionSdk> {
public:
    static constexpr const char* CONVERSION_DATA_MESSAGE = "onConversionDataSuccess";

    using EventValues = std::map<std::string, std::string>;
    struct TrackedEvent {
        std::string name;
        EventValues values;
        bool operator==(const TrackedEvent&) const = default;
    };

    // The SDK.
    void SetDeveloperKey(const std::string& key);
    void SetAppId(const std::string& appId);
    void StartSdk(const std::string& developerKey);
    void SetCurrencyCode(const std::string& currencyCode);
    void TrackEvent(const std::string& name, const EventValues& values);
    void GetConversionData(const std::string& receiverObjectName);

    // Scripting.
    void SetConversionData(std::optional<std::string> data);

    // What the game did.
    const std::string& DeveloperKey() const { return _developerKey; }
    const std::string& AppId() const { return _appId; }
    int StartCount() const { return _startCount; }
    const std::vector<std::string>& CurrencyCodes() const { return _currencyCodes; }
    const std::vector<TrackedEvent>& Events() const { return _events; }

private:
    friend class engine::Singleton<AttributionSdk>;
    AttributionSdk() = default;

    std::string _developerKey;
    std::string _appId;
    int _startCount = 0;
    std::vector<std::string> _currencyCodes;
    std::vector<TrackedEvent> _events;
    std::optional<std::string> _conversionData;
};

}  // namespace platform
