#pragma once

#include <filesystem>
#include <optional>

// The client's data directory: device preferences, the copied asset bundles and the cached
// world configuration live below it. It holds the login ticket, so it is created readable
// by its owner only.
class DataDirectory {
public:
    // The given directory, else the platform default (Application::defaultPersistentDataPath),
    // made absolute. Throws std::runtime_error when there is neither.
    static std::filesystem::path Choose(const std::optional<std::filesystem::path>& given);

    // Creates the directory (missing parents as usual, the directory itself owner-only) and
    // leaves an existing one as it is. Throws std::runtime_error naming the path when it
    // cannot be created or is not a directory.
    static void Create(const std::filesystem::path& directory);
};
