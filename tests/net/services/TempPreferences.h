#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/DevicePreferences.h"

namespace services_test {

// Points the process-wide device preferences at a fresh directory for one test and
// removes it afterwards.
class TempPreferences {
public:
    TempPreferences() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "services-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _dir = pattern;
        platform::DevicePreferences::SetDirectory(_dir);
    }
    ~TempPreferences() {
        platform::DevicePreferences::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    TempPreferences(const TempPreferences&) = delete;
    TempPreferences& operator=(const TempPreferences&) = delete;

    const std::filesystem::path& Directory() const { return _dir; }
    // What a new process would read from the same directory.
    platform::DevicePreferences Reload() const { return platform::DevicePreferences(_dir); }

private:
    std::filesystem::path _dir;
};

}  // namespace services_test
