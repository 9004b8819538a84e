#pragma once

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/DevServer.h"
#include "engine/core/SceneManager.h"
#include "net/MainServerService.h"
#include "progress/MapScene.h"
#include "progress/MarkerInformationPresenter.h"
#include "support/MainServerStart.h"
#include "progress/MapFixtures.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"

// The map scene against the stand-in game server over a real socket: the server's campaign
// in the caches, the map and an empty battle scene registered. A test starts the server,
// adds what it needs, then opens the map. Its users link the stand-in server.
class MapServerTest : public engine::testing::EngineTest {
protected:
    // The server answers "profile.map.battle_enter" with `battleEnter`.
    void StartServer(boost::json::array battleEnter) {
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        data.SetAnswer("profile.map.battle_enter", std::move(battleEnter));
        server = std::make_unique<devserver::DevServer>(std::move(data));
        test_support::RegisterLoadingScreenPrefab();
        map_fixtures::FillCaches();
        MapScene::Register();
        engine::SceneManager::RegisterScene(MarkerInformationPresenter::BATTLE_SCENE, [] {});
    }

    // Connects the client to the server and loads the map.
    void OpenMap() {
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
        ASSERT_TRUE(engine::SceneManager::LoadScene(MapScene::SCENE_NAME));
        RunFrames(2);
    }

    // The calls of the procedure the server has received, in order.
    std::vector<devserver::ReceivedCall> Calls(const std::string& procedure) const {
        std::vector<devserver::ReceivedCall> calls;
        for (const auto& call : server->Calls())
            if (call.Procedure == procedure) calls.push_back(call);
        return calls;
    }

    std::unique_ptr<devserver::DevServer> server;
};
