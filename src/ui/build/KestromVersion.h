#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// The client version of the build: a data asset packed under the resource path
// "KestromVersion".
class KestromVersion : public engine::Object {
public:
    static constexpr const char* KESTROM_VERSION_PATH = "KestromVersion";

    KestromVersion() : engine::Object(KESTROM_VERSION_PATH) {}
    explicit KestromVersion(std::string version) : engine::Object(KESTROM_VERSION_PATH), Version(std::move(version)) {}

    // Loaded on first access and kept; null while the build packs none.
    static KestromVersion* Instance();

    std::string Version;

private:
    static engine::Ref<KestromVersion> _instance;
};
