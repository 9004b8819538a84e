#pragma once

#include <optional>
#include <string>

#include "net/api/RecordFields.h"

// One game server offered by the landing server.
struct ServerInformation {
    // clang-format off
    KESTROM_RECORD(ServerInformation,
        (std::optional<std::string>, Version, "qox_version"),
        (std::string, Name, "name"),
        (std::string, ServerUrl, "server_url"))
    // clang-format on
};
