/*
 * Keeps the process-wide settings and the quit state in one static object that the accessors reach
 * through State. Quit only records the request; AnnounceQuit later turns it into a single raise of
 * the quitting event. First use of State registers a reset that restores the defaults and clears
 * the event's handlers.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"
#include "rx/Event.h"

namespace engine {

namespace {

// Evaluated for each new ApplicationState, so a reset reads the environment again.
std::string DefaultPersistentPath() {
    std::string path = Application::defaultPersistentDataPath();
    return path.empty() ? "kestrom-data" : path;
}

// The initialisers are the defaults: a reset assigns a fresh instance, so a setting added here is
// reset with no further code.
struct ApplicationState {
    bool quitRequested = false;
    bool quitAnnounced = false;
    int exitCode = 0;
    Application::UrlOpener opener;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string persistentDataPath = DefaultPersistentPath();
    std::string streamingAssetsPath = "StreamingAssets";
    std::string version = "1.0.0";
    std::string identifier;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    bool resetRegistered = false;
};

// Kept apart from ApplicationState so that a reset clears the handlers in place and references
// returned by quitting() stay valid.
const rx::Event<>& QuitEvent() {
    static const rx::Event<> quitting;
    return quitting;
}

ApplicationState& State() {
    static ApplicationState state;
    if (!state.resetRegistered) {
        // Set before registering, so a nested call does not register twice. The reset puts the
        // flag back to false, and the next call registers again.
        state.resetRegistered = true;
        Singletons::RegisterReset([] {
            State() = ApplicationState();
            QuitEvent().Clear();
        });
    }
    return state;
}

}  // namespace

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    // Gives a value that no case handles a defined result.
    return "LinuxPlayer";
}

void Application::Quit() {
    State().quitRequested = true;
}

void Application::Quit(int exitCode) {
    ApplicationState& state = State();
    state.quitRequested = true;
    // The first non-zero status wins: Quit(0), Quit(3), Quit(5) ends with 3.
    if (state.exitCode == 0) state.exitCode = exitCode;
}

bool Application::IsQuitRequested() {
    return State().quitRequested;
}

int Application::exitCode() {
    return State().exitCode;
}

const rx::Event<>& Application::quitting() {
    State();  // so that a reset also drops the handlers
    return QuitEvent();
}

void Application::AnnounceQuit() {
    ApplicationState& state = State();
    if (!state.quitRequested || state.quitAnnounced) return;
    // Marked before raising, so a handler that calls AnnounceQuit again returns at once.
    state.quitAnnounced = true;
    QuitEvent().Raise();
}

void Application::OpenURL(const std::string& url) {
    // Copied, so an opener that calls SetUrlOpener does not destroy the function while it runs.
    auto opener = State().opener;
    if (opener)
        opener(url);
    else
        Debug::Log("OpenURL: " + url);
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().opener = std::move(opener);
}

RuntimePlatform Application::platform() {
    return State().platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}

bool Application::isMobilePlatform() {
    // Follows the platform that was set, which is LinuxPlayer until SetPlatform is called.
    const auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::defaultPersistentDataPath() {
    // An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/h the result is
    // /h/.local/share/kestrom.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/kestrom";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kestrom";
    return {};
}

const std::string& Application::persistentDataPath() {
    // This refers to the live setting, so a later set or reset changes what the caller sees; copy
    // it to keep the old value.
    return State().persistentDataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    State().persistentDataPath = std::move(path);
}

const std::string& Application::streamingAssetsPath() {
    return State().streamingAssetsPath;
}

void Application::SetStreamingAssetsPath(std::string path) {
    State().streamingAssetsPath = std::move(path);
}

const std::string& Application::version() {
    return State().version;
}

void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

const std::string& Application::identifier() {
    return State().identifier;
}

void Application::SetIdentifier(std::string identifier) {
    State().identifier = std::move(identifier);
}

bool Application::isDebugBuild() {
    return State().debugBuild;
}

void Application::SetIsDebugBuild(bool debugBuild) {
    State().debugBuild = debugBuild;
}

}  // namespace engine
