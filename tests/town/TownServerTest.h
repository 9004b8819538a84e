#pragma once

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/bundles/BundleFixture.h"
#include "devserver/DevServer.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "support/UiPrefabs.h"
#include "town/BuildingsService.h"
#include "town/CTown.h"
#include "town/TownComponentTypes.h"
#include "town/TownScene.h"
#include "town/VTown.h"
#include "ui/loading/VLoadingScreen.h"

// The town scene with the shipped content against the stand-in game server over a real
// socket. A test changes the server's answers, starts it, then opens the town as the
// start-up leaves it: the buildings model filled from the same "profile.town.view".
class TownServerTest : public BundleTest {
protected:
    static constexpr const char* MAP_SCENE = "Map";
    static constexpr int TOWN_OBJECTS = 12;

    void SetUp() override {
        BundleTest::SetUp();
        const auto root = FixturePath("bundles").parent_path().parent_path().parent_path();
        Pack(root / "content");
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
        TownComponentTypes::Register(engine::ComponentTypes::Global());
        test_support::RegisterErrorWindowPrefab();
        TownScene::Register();
        engine::SceneManager::RegisterScene(MAP_SCENE, [] {});
        fixtures = std::make_unique<devserver::Fixtures>(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA));
        SetTown(Buildings(), Decorations());
        Answer("profile.daily_reward.daily_reward_list", R"({"code": 0, "daily_rewards": []})");
        Answer("guilds.get_guild_info", R"({"code": 0, "guild_id": 7, "guild_name": "Wolves"})");
        Answer("chat.get_chats",
               R"({"code": 0, "chats": [{"chat_id": "guild_7", "name": "Wolves", "messages": [],
                   "notifications": []}], "max_message_size": 200})");
        SetProfileGuild(-1, 999);
    }
    void TearDown() override {
        server.reset();
        BundleTest::TearDown();
    }

    // Nine buildings, levels 1 to 3 and unlocked, as {"id", "level"} records.
    static boost::json::array Buildings() {
        boost::json::array list;
        int level = 0;
        for (const char* id : {"gate", "town_hall", "magic_tower", "market", "beast_cave", "statue",
                               "workshop", "barrack", "wall"})
            list.push_back(Building(id, 1 + level++ % 3));
        return list;
    }
    static boost::json::object Building(const std::string& id, int level) {
        return {{"id", id},
                {"name", "bld_" + id},
                {"level", level},
                {"locked", {{"description", boost::json::array{}}}}};
    }
    static boost::json::array Decorations() {
        boost::json::array list;
        for (const char* name : {"Tree", "Fountain", "Flags"})
            list.push_back(boost::json::object{{"id", std::string("deco_") + name}, {"prefab", name}});
        return list;
    }

    void Answer(const std::string& procedure, const std::string& record) {
        fixtures->SetAnswer(procedure, boost::json::array{boost::json::parse(record)});
    }
    void SetTown(boost::json::array buildings, boost::json::array decorations) {
        fixtures->SetAnswer(
            "profile.town.view",
            boost::json::array{boost::json::object{
                {"code", 0}, {"buildings", std::move(buildings)}, {"decorations", std::move(decorations)}}});
    }
    // The player's guild and rank as "profile.get_info" gives them (the server's guild member
    // switch puts its own guild in instead, at the member rank).
    void SetProfileGuild(int guildId, int rankId) {
        boost::json::array answer = *fixtures->Answer("profile.get_info");
        answer[0].as_object()["guild_id"] = guildId;
        answer[0].as_object()["guild_rank_id"] = rankId;
        fixtures->SetAnswer("profile.get_info", std::move(answer));
    }

    // Starts the server, connects, fills the buildings model as the start-up does.
    void Connect() {
        server = std::make_unique<devserver::DevServer>(*fixtures);
        server->SetSwitches(switches);
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
        const auto town =
            BaseResponse::Parse<ProfileTownViewResponse>(*fixtures->Answer("profile.town.view"));
        BuildingsService::Instance().SetupBuildings(town.Buildings);
        BuildingsService::Instance().SetupDecorations(town.Decorations);
    }
    // Loads the town; true once its start-up batch has been sent and answered.
    bool LoadTown() {
        if (!engine::SceneManager::LoadScene(TownScene::SCENE_NAME)) return false;
        if (!WaitFor([this] { return Controller() && Controller()->BatchSent(); }, {10.0})) return false;
        return test_support::RoundTrip(Host());
    }
    // Loads the town and plays it until the loading screen has gone.
    bool OpenTown() {
        return LoadTown() && RunUntil([] { return LoadingScreenHidden(); }, {10.0});
    }

    static CTown* Controller() { return engine::Object::FindObjectOfType<CTown>(); }
    static VTown* View() { return engine::Object::FindObjectOfType<VTown>(); }
    static bool LoadingScreenHidden() {
        VLoadingScreen* screen = VLoadingScreen::Instance();
        return screen && !screen->gameObject()->activeSelf();
    }

    // The calls the server received, by procedure.
    std::vector<devserver::ReceivedCall> Calls(const std::string& procedure) const {
        std::vector<devserver::ReceivedCall> calls;
        for (const auto& call : server->Calls())
            if (call.Procedure == procedure) calls.push_back(call);
        return calls;
    }
    // The procedures sent in batches, in order.
    std::vector<std::string> Batched() const {
        std::vector<std::string> names;
        for (const auto& call : server->Calls())
            if (call.InBatch) names.push_back(call.Procedure);
        return names;
    }

    std::unique_ptr<devserver::Fixtures> fixtures;
    // Applied when the server starts.
    devserver::Switches switches;
    std::unique_ptr<devserver::DevServer> server;
};
