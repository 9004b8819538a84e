#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace platform {

// The device's small persistent key-value store: typed string, int and float values by
// key, kept in one file under the persistent data path. Changes live in memory until
// Save, which replaces the file atomically, so a crash at any moment leaves either the
// old or the new file on disk, never a torn one. The file is readable by its owner only,
// because the login ticket lives here.
//
// Main thread only, like the rest of the engine-facing platform layer.
class DevicePreferences {
public:
    static constexpr const char* FILE_NAME = "DevicePreferences.json";

    // Loads what the directory's file holds; a missing or unreadable file gives an empty
    // store (the next Save writes a good one).
    explicit DevicePreferences(std::filesystem::path directory);

    // The process-wide store, created on first use in the directory given by SetDirectory
    // or else the application's persistent data path. With neither, throws
    // std::logic_error. The engine's reset of singletons forgets it and its directory.
    static DevicePreferences& Instance();
    // Chooses the directory of the process-wide store and drops the current one without
    // saving; the next Instance() loads from the new directory.
    static void SetDirectory(std::filesystem::path directory);
    // Forgets the process-wide store and its directory.
    static void ResetInstance();

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // A Get of a key that is absent or holds another type answers the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;

    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);

    // Writes the store to disk (temporary file, fsync, rename, fsync of the directory).
    // Throws std::system_error when the disk refuses; the file on disk is then unchanged.
    void Save();

    const std::filesystem::path& FilePath() const { return _file; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    template <class T>
    T Get(const std::string& key, T defaultValue) const;

    std::filesystem::path _directory;
    std::filesystem::path _file;
    std::map<std::string, Value> _values;
};

}  // namespace platform
