#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "net/ServerSettings.h"

// The client's settings file: a JSON object whose members override the built-in server
// settings one by one. Keys and types are checked strictly, so a typo is an error the
// user sees at once instead of a default silently used.
class ServerSettingsJson {
public:
    // Applies the object's members onto `settings`. Throws std::invalid_argument saying
    // what is wrong (not JSON, not an object, an unknown key, a wrong type or range); the
    // settings are then unchanged.
    static void Apply(std::string_view json, ServerSettings& settings);

    // Apply with the file's contents. Throws std::runtime_error naming the file, for an
    // unreadable file as for bad contents.
    static void ApplyFile(const std::filesystem::path& file, ServerSettings& settings);

    // The known keys, comma-separated, for the help text.
    static std::string KeyList();
};
