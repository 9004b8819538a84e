// The device preferences file as the client finds it on disk: whatever it holds, loading
// gives a usable store.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/DevicePreferences.h"

namespace {

const std::filesystem::path& Directory() {
    static const std::filesystem::path directory = [] {
        auto path = std::filesystem::temp_directory_path() / ("kestrom-prefs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(Directory() / platform::DevicePreferences::FILE_NAME, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::DevicePreferences prefs(Directory());
    prefs.GetString("USER_ID");
    prefs.GetInt("SoundEnabled");
    prefs.GetFloat("MusicVolume");
    prefs.SetString("k", "v");
    return 0;
}
