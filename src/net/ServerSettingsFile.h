#pragma once

#include "engine/core/Object.h"
#include "net/ServerSettings.h"

// The packed settings asset of a build, registered under the resource path "Server".
class ServerSettingsFile : public engine::Object {
public:
    static constexpr const char* RESOURCE_PATH = "Server";

    ServerSettingsFile() : engine::Object(RESOURCE_PATH) {}
    explicit ServerSettingsFile(ServerSettings settings)
        : engine::Object(RESOURCE_PATH), Settings(std::move(settings)) {}

    // The settings of the "Server" resource, or the defaults when the build packs none.
    static ServerSettings Load();

    ServerSettings Settings;
};
