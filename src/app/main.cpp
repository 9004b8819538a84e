// kestrom-client: boots the engine on the steady clock, registers the scenes, loads scene 0
// and runs frames until the application is asked to quit. See ClientApp.

#include <iostream>
#include <string>
#include <vector>

#include "app/ClientApp.h"
#include "app/startup/GameActions.h"
#include "app/startup/GameServiceLinks.h"
#include "battle_view/BattleViewComponentTypes.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/bundles/AssetBundlesSettings.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SteadyClock.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "platform/bundles/FileAccess.h"
#include "shop/ShopComponentTypes.h"
#include "town/TownComponentTypes.h"
#include "ui/build/KestromVersion.h"

int main(int argc, char** argv) {
    ClientOptions options;
    if (auto status = ClientApp::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                                 std::cerr, options))
        return *status;
    engine::SteadyClock clock;
    engine::Engine engine(clock);
    StateMachineActions::RegisterGameActions(engine::FsmActionRegistry::Global());
    GameServiceLinks::Connect();
    BattleViewComponentTypes::Register(engine::ComponentTypes::Global());
    TownComponentTypes::Register(engine::ComponentTypes::Global());
    ShopComponentTypes::Register(engine::ComponentTypes::Global());
    // The bundles and their catalogue, packed from content/ at build time.
    engine::Application::SetStreamingAssetsPath(KESTROM_STREAMING_ASSETS_DIR);
    engine::Resources::RegisterAsset(AssetBundlesManager::ASSET_BUNDLES_SETTINGS_PATH, [] {
        return AssetBundlesSettings::FromJson(platform::FileAccess::ReadAll(KESTROM_CATALOGUE_FILE));
    });
    engine::Resources::RegisterAsset(KestromVersion::KESTROM_VERSION_PATH,
                                     [] { return std::make_unique<KestromVersion>(KESTROM_CLIENT_VERSION); });
    ClientApp app(std::move(options));
    if (!app.Boot(std::cerr)) return ClientApp::EXIT_START_FAILED;
    engine.RunUntilQuit(ClientApp::FRAMES_PER_SECOND);
    const int status = ClientApp::ExitStatus();
    // The services close their sessions while the network thread and the engine still
    // exist, not in the static destructors' unspecified order.
    ClientApp::EndRun();
    return status;
}
