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
    // The same, with the status the process ends with. A non-zero status, once given,
    // stays: a later quit cannot turn a failure into a normal end.
    static void Quit(int exitCode);
    static bool IsQuitRequested();
    // The status the process ends with: 0 unless a quit gave another.
    static int exitCode();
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
    // Where a desktop build keeps them unless told otherwise: $XDG_DATA_HOME/kestrom, else
    // $HOME/.local/share/kestrom; empty when neither is set (the path above then falls back
    // to "kestrom-data" in the working directory).
    static std::string defaultPersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Where files shipped with the application are read from.
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // The application's own version, as shown to the player and sent to the server.
    static const std::string& version();
    static void SetVersion(std::string version);
    // The application's identifier at its store ("com.maker.game"); empty in a build that
    // was not packaged for a store.
    static const std::string& identifier();
    static void SetIdentifier(std::string identifier);
    // A development build (true unless built with NDEBUG).
    static bool isDebugBuild();
    static void SetIsDebugBuild(bool debugBuild);
};

}  // namespace engine
