#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/preload/IPreloadStatus.h"
#include "core/preload/ServerVersion.h"
#include "net/ServerSettings.h"
#include "rx/Disposable.h"

// The start-up's first exchange: may this client play now, and on which game server.
class ClientVersionCheck {
public:
    static constexpr double REQUEST_TIMEOUT_SECONDS = 15.0;

    enum class Outcome { Supported, Maintenance, Outdated };
    struct Decision {
        Outcome Result = Outcome::Supported;
        std::string Message;  // the maintenance or update text
    };

    // The settings take the client version's server entry, when the document has one.
    // Throws std::runtime_error when a text the decision needs is missing.
    static Decision Decide(const ServerVersion& document, const std::string& clientVersion,
                           const std::string& locale, ServerSettings& settings);

    // The document's address with a random integer against caches: url + "?r=" + number.
    static std::string Address(const std::string& url, std::int32_t random);

    // Requests the document and decides; a supported version goes on with the document,
    // every other end is shown through `status`. `settings` and `status` must outlive the
    // returned handle, which abandons the request.
    static rx::Disposable Run(ServerSettings& settings, const std::string& clientVersion, IPreloadStatus& status,
                              std::function<void(const ServerVersion&)> onSupported);
};
