#pragma once

#include <string>

#include "net/api/RecordFields.h"

// What the build pipeline writes about a build, read from the built-in text resource
// "KestromBuildManifest" (one JSON object). A missing or malformed manifest reads as an
// empty one.
class KestromBuildManifest {
public:
    static constexpr const char* METADATA_PATH = "KestromBuildManifest";

    // Read anew at every access; a parse failure is logged and gives an empty manifest.
    static KestromBuildManifest Instance();

    const std::string& BuildDate() const { return _fields._buildDate; }
    int BuildNumber() const { return _fields._buildNumber; }
    const std::string& EngineVersion() const { return _fields._engineVersion; }
    const std::string& XCodeVersion() const { return _fields._xcodeVersion; }

    // The manifest's members by their JSON names; the engine version's key is the one the
    // build pipeline writes.
    struct Fields {
        // clang-format off
        KESTROM_RECORD(Fields,
            (std::string, _buildDate, "buildDate"),
            (int, _buildNumber, "buildNumber"),
            (std::string, _engineVersion, "engineVersion"),
            (std::string, _xcodeVersion, "xcodeVersion"))
        // clang-format on
    };

private:
    static KestromBuildManifest _instance;
    Fields _fields;
};
