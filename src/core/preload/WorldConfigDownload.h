#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/preload/IPreloadStatus.h"
#include "core/preload/ServerVersion.h"
#include "net/ServerSettings.h"
#include "net/api/WorldConfigResponse.h"
#include "rx/Disposable.h"

// The start-up's world configuration: the device's copy when its version is the server's,
// else a download from the game server's host. Either way the cache holds it before the
// start-up goes on.
class WorldConfigDownload {
public:
    static constexpr const char* WORLD_CONFIG_KEY = "WORLD_CONFIG_KEY";
    static constexpr double REQUEST_TIMEOUT_SECONDS = 15.0;
    // Far above any real configuration; a stream inflating past it is refused.
    static constexpr std::size_t MAX_INFLATED_BYTES = 64 * 1024 * 1024;

    static constexpr const char* NOT_DEFLATE_MESSAGE = "WorldConfig is not a deflate archive";
    static constexpr const char* DECOMPRESS_MESSAGE = "WorldConfig decompress or parse error";
    static constexpr const char* DESERIALIZATION_MESSAGE = "WorldConfig deserialization error";

    // Accepts raw deflate whose second byte is 0xBD, inflates it and converts the UTF-8
    // JSON straight into the record. Throws WorldConfigException with one of the three
    // messages above and the cause as its inner failure.
    static WorldConfigResponse DecompressWorldConfig(std::string_view bytes);

    // "https://host[:port]/" for a wss server address, "http://host[:port]/" otherwise.
    // Throws std::invalid_argument for an address that cannot be read.
    static std::string BaseAddress(const std::string& serverUrl);

    // Reads the device copy, compares versions, downloads when needed, assigns the cache
    // and stores a download; then `onAssigned`. Every failure that stops the start-up is
    // shown through `status`, which must outlive the returned handle.
    static rx::Disposable Run(const ServerSettings& settings, const ServerVersion& document, IPreloadStatus& status,
                              std::function<void()> onAssigned);
};
