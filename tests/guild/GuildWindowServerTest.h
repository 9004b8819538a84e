/*
 * Provides a test base that builds the guild window early and fills the client's caches by hand.
 * SetUp makes the scene and an editable world record; a test changes that record or the server's
 * answers, then calls Connect, which starts the server and copies world, items, profile and guild
 * into the caches, and then Open, which sets the window up and shows it. Changes to the world or
 * the guild answer made after Connect do not reach those caches by themselves.
 */
#pragma once

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "guild/GuildContent.h"
#include "guild/GuildPresenter.h"
#include "net/MainServerService.h"
#include "net/api/RecordJson.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ProfileAlternativesMessage.h"
#include "ui/windows/SceneUi.h"

// The guild window as the town holds it (under the default canvas's "Windows Container",
// with the scene's overlay, message boxes and warning toast), the player a member (rank 10)
// of the stand-in server's guild, against the stand-in server over a real socket. A test
// changes the server's answers and the world, then connects and opens the window.
class GuildWindowServerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fixtures = std::make_unique<devserver::Fixtures>(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA));
        // Set before any test code runs, so the server treats the player as a guild member unless
        // a test turns it off before Connect.
        switches.GuildMember = true;
        // Kept as a member and not yet cached, which gives a test room to alter the donate factor
        // or the bonuses first.
        world = RecordJson::FromJsonText<WorldConfigResponse>(fixtures->WorldText());
        // The prefabs are registered before the scene is built and before anything can ask for an
        // error window or loading screen.
        test_support::RegisterErrorWindowPrefab();
        test_support::RegisterLoadingScreenPrefab();
        engine::Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
        windows = SceneUi::Ui("Windows Container", canvas)->transform();
        SceneUi::MakeSceneViews(canvas);
        // The window exists from here on, but Setup and activation wait for Open, when the caches
        // it reads are filled.
        window = GuildContent::Build(windows);
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"guild_boss_1_name", "Frost Wyrm"},
                                      {"guild_boss_2_name", "Stone Giant"},
                                      {"guild_boss_3_name", "Night Hydra"},
                                      {"guild_boss_unlock_level", "From guild level {0}"},
                                      {"guild_boss_not_available", "The boss sleeps."},
                                      {"err_msg_no_more_item", "Not enough items."},
                                      {"err_msg_no_more_gold", "Not enough gold."}};
        LocalizationService::Instance().SetTranslation(translation);
    }
    void TearDown() override {
        // The server goes away first, while the engine's test host is still up.
        server.reset();
        EngineTest::TearDown();
    }

    // The record is given bare and wrapped in the list form that BaseResponse::Parse expects. Call
    // it before Connect, which starts the server from these fixtures.
    void Answer(const std::string& procedure, const std::string& record) {
        fixtures->SetAnswer(procedure, boost::json::array{boost::json::parse(record)});
    }

    // The server started with the switches, the client connected, the world, the player's
    // guild and items in the caches.
    void Connect(const std::vector<std::pair<std::string, int>>& held = {}) {
        server = std::make_unique<devserver::DevServer>(*fixtures);
        server->SetSwitches(switches);
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
        WorldConfigCacheService::Instance().SetCache(world);
        std::vector<SubclassReward> items;
        // Each pair is an item id and its count. With the default argument the inventory is set up
        // empty, not left as it was.
        for (const auto& [id, count] : held) {
            SubclassReward item;
            item.Id = id;
            item.Count = count;
            items.push_back(item);
        }
        InventoryService::Instance().SetupItems(items);
        // Built from defaults with just the guild and rank filled in, so other profile fields do
        // not carry the server's values.
        ProfileGetInfoResponse profile;
        profile.GuildId = 7;
        profile.GuildRankId = 10;
        ProfileService::Instance().ProfileCache = profile;
        // Read from the same fixtures the server is started with, so a changed guild answer shows
        // up in the cache and at the server alike. An answer with an error code would throw here.
        ProfileService::Instance().GuildCache =
            BaseResponse::Parse<GuildsGetGuildInfoResponse>(*fixtures->Answer("guilds.get_guild_info"));
    }

    // The window set up and shown as the town does it; the calls it sends answered.
    void Open() {
        // Setup runs before activation, so the window is ready when it becomes visible. Connect
        // must come first, for the caches and for the round trip below.
        window->Setup();
        window->gameObject()->SetActive(true);
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(2);
    }
    // Hides the window but keeps the server and caches, so it can be shown again within the same
    // test.
    void Close() {
        window->gameObject()->SetActive(false);
        RunFrames(1);
    }

    engine::Transform* Find(const std::string& path) const {
        return window->transform()->Find("Window/" + path);
    }
    std::string TextOf(const std::string& path) const {
        engine::Transform* object = Find(path);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Raises the click event without looking at whether the button is interactable. The path must
    // name an existing button.
    void Press(const std::string& path) { Find(path)->GetComponent<engine::Button>()->onClick().Invoke(); }

    std::vector<devserver::ReceivedCall> Calls(const std::string& procedure) const {
        std::vector<devserver::ReceivedCall> calls;
        for (const auto& call : server->Calls())
            if (call.Procedure == procedure) calls.push_back(call);
        return calls;
    }

    // Accepts null, as a box's instance may not exist yet, and counts that as not shown.
    static bool BoxShown(engine::Component* box) { return box && box->gameObject()->activeSelf(); }
    static std::string BoxText(engine::Component* box) {
        return box->transform()->Find("Description")->GetComponent<engine::Text>()->text();
    }
    // Finds the toast by its path in the scene, so it depends on the canvas name given in SetUp.
    // An inactive toast reads as empty, even if an old text is still in its label.
    static std::string Warning() {
        engine::GameObject* toast = engine::GameObject::Find("Canvas/Warning");
        if (!toast || !toast->activeSelf()) return {};
        return toast->transform()->Find("Label")->GetComponent<engine::Text>()->text();
    }

    std::unique_ptr<devserver::Fixtures> fixtures;
    devserver::Switches switches;
    std::unique_ptr<devserver::DevServer> server;
    // The test's own copy of the world; Connect puts it into the cache.
    WorldConfigResponse world;
    // The container the window is built under; like the window itself, it belongs to the scene.
    engine::Transform* windows = nullptr;
    GuildPresenter* window = nullptr;
};
