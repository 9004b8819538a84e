#pragma once

#include <optional>
#include <string>

#include "core/preload/ServerVersion.h"

// What the start-up shows on the loading screen's status line while it runs; the start-up
// controller implements it over the loading screen.
class IPreloadStatus {
public:
    static constexpr const char* INTERNET_IS_NOT_REACHABLE =
        "Can\u2019t connect to the server. Make sure your network connection is active and try again.";
    static constexpr const char* MAINTENANCE_FILE_NOT_FOUND =
        "Server is lost in a rift between worlds. We'll try to find it as soon as possible!";

    virtual ~IPreloadStatus() = default;

    // The text for the current locale, else the map's first; none leaves the line as it is.
    virtual void SetMessage(const std::optional<LocalizedTexts>& messages) = 0;
    virtual void ShowError(const std::string& message) = 0;
    // The message, and a tap on the loading screen reloads scene 0.
    virtual void ShowErrorNoConnection(const std::string& message) = 0;
    // The message, and a tap on the loading screen opens the game's store page.
    virtual void ShowErrorOutdatedVersion(const std::string& message) = 0;
};
