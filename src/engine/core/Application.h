#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/RuntimePlatform.h"
#include "rx/Event.h"

namespace engine {

// The running application: quitting, opening links, where it keeps its files, what it
// runs on. Settings are process-wide; the reset of singletons restores the defaults.
class Application {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    // Raised once, at the end of the frame in which Quit was first asked for (after the
    // late updates and end-of-frame work), so that services can end what lives "until
    // the application quits".
    static const rx::Event<>& quitting();
    // The frame loop's: raises quitting when a quit is pending and was not announced yet.
    static void AnnounceQuit();

    // Hands the link to the opener; the default one (a desktop build without a link
    // service) only logs it.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();

    // Where files that outlive the application are kept.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Where files shipped with the application are read from.
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // The application's own version, as shown to the player and sent to the server.
    static const std::string& version();
    static void SetVersion(std::string version);
};

}  // namespace engine
