/*
 * Takes the client from its command line to its first scene and clears the engine up at the end.
 * ReadCommandLine decides whether there is a run at all, Boot prepares settings, data directory
 * and scenes in that order, and EndRun unloads what was loaded. Failures in the early steps become
 * a message and a return value instead of an exception.
 */
#include "app/ClientApp.h"

#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/ClientScenes.h"
#include "app/DataDirectory.h"
#include "app/QuitOnScene.h"
#include "app/ServerSettingsJson.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singletons.h"
#include "net/ServerSettingsFile.h"
#include "platform/prefs/DevicePreferences.h"

// An empty result means carry on; a number is the exit code to stop with. Help goes to out with 0,
// bad arguments to err with EXIT_USAGE.
std::optional<int> ClientApp::ReadCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                              std::ostream& err, ClientOptions& options) {
    try {
        options = ClientOptions::Parse(arguments);
    } catch (const std::invalid_argument& bad) {
        err << "kestrom-client: " << bad.what() << "\n" << ClientOptions::Usage();
        return EXIT_USAGE;
    }
    if (options.Help) {
        out << ClientOptions::Usage();
        return 0;
    }
    return std::nullopt;
}

ClientApp::ClientApp(ClientOptions options) : ClientApp(std::move(options), std::cout, std::cerr) {}

ClientApp::ClientApp(ClientOptions options, std::ostream& out, std::ostream& err)
    : _options(std::move(options)), _out(out), _err(err) {}

ClientApp::~ClientApp() = default;

bool ClientApp::Boot(std::ostream& err) {
    try {
        // The settings first: a bad file stops the run before anything is written.
        RegisterServerSettings();
        _dataDirectory = DataDirectory::Choose(_options.DataDir);
        DataDirectory::Create(_dataDirectory);
    } catch (const std::exception& failure) {
        err << "kestrom-client: " << failure.what() << "\n";
        return false;
    }
    // The copied bundles and the cached world configuration follow the persistent data
    // path; the shipped bundles' location (streamingAssetsPath) stays the build's own.
    engine::Application::SetPersistentDataPath(_dataDirectory.string());
    platform::DevicePreferences::SetDirectory(_dataDirectory);

    ClientScenes::Register();
    // Created before the load below, so it is already in place when scene 0 is requested.
    if (_options.QuitOnScene) _quitOnScene = std::make_unique<QuitOnScene>(*_options.QuitOnScene, _out, _err);
    engine::SceneManager::LoadScene(0);
    return true;
}

int ClientApp::ExitStatus() {
    return engine::Application::exitCode();
}

// Needs a live engine, since Current() is used first; singletons are reset after the unload, not
// before it.
void ClientApp::EndRun() {
    engine::Engine::Current().UnloadEverything();
    engine::Singletons::ResetAll();
}

// Without a settings file nothing is registered. Otherwise the file is applied over the loaded
// settings, and the factory captures its own copy, so it stays valid after this method returns.
void ClientApp::RegisterServerSettings() const {
    if (!_options.SettingsFile) return;
    ServerSettings settings = ServerSettingsFile::Load();
    ServerSettingsJson::ApplyFile(*_options.SettingsFile, settings);
    engine::Resources::RegisterAsset(ServerSettingsFile::RESOURCE_PATH, [settings] {
        return std::make_unique<ServerSettingsFile>(settings);
    });
}
