/*
 * Presses entries of the debug panel and checks their effects on both sides: the calls that reach
 * a local server, and the caches, overlay, panel and scene in the client. Start() must come first,
 * as it builds the server, connects the client and opens the panel. Press() marks a position in
 * the server's call log, and Sent() and Batches() report only what came after it. Tests that loop
 * over cases call TearDown() and SetUp() by hand when a case needs a fresh engine and server. The
 * read-out test at the end works without any server.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/MapCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "devserver/DevServer.h"
#include "devtools/DebugOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "net/MainServerService.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/SubclassCompany.h"
#include "net/api/SubclassReward.h"
#include "net/api/WorldConfigResponse.h"
#include "platform/debugpanel/DebugPanel.h"
#include "progress/QuestsCacheService.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "town/BarrackNotificationService.h"
#include "town/BuildingsService.h"
#include "town/QuestsNotificationService.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

namespace json = boost::json;
using platform::DebugPanel;

struct Command {
    std::string procedure;
    // Compared as text, so the keys must be written in the order in which they were sent: "count"
    // before "type", for example.
    std::string arguments;  // the call's argument object as JSON text
    bool operator==(const Command&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it to show a Command
// readably when a comparison fails.
void PrintTo(const Command& command, std::ostream* out) {
    *out << command.procedure << " " << command.arguments;
}

// The debug options pressed through the open panel against the stand-in game server over a
// real socket, with the busy overlay in the scene and scene 0 a stand-in that counts its loads.
class DebugOptionsTest : public engine::testing::EngineTest {
protected:
    static constexpr const char* Ticket =
        R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

    // The key is released because a test may end with Control held. The server is destroyed last,
    // after the base class has taken down its part.
    void TearDown() override {
        engine::Input::InjectKeyUp(engine::KeyCode::LeftControl);
        EngineTest::TearDown();
        server.reset();
    }

    // The server with its fixtures as `adjust` leaves them, the client connected with its
    // client data loaded and the world's items known, the panel initialised and open.
    void Start(const std::function<void(devserver::Fixtures&)>& adjust = {},
               const devserver::Switches& switches = {}) {
        // The ASSERT macros below only return from this function, so callers wrap Start() in
        // ASSERT_NO_FATAL_FAILURE to stop as well. The adjustments come before the fixtures are
        // moved into the server; afterwards they are reached through server->Data().
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        if (adjust) adjust(data);
        server = std::make_unique<devserver::DevServer>(std::move(data));
        server->SetSwitches(switches);
        // The client's world config is read from the server's own data, so both sides know the
        // same items. The translation is taken from this cache and has to be set after it.
        WorldConfigCacheService::Instance().SetCache(
            RecordJson::FromJsonText<WorldConfigResponse>(server->Data().WorldText()));
        LocalizationService::Instance().SetTranslation(
            WorldConfigCacheService::Instance().Cache().Translation.at(0));
        engine::SceneManager::RegisterScene(
            "Boot", [this] { ++bootLoads; }, 0);
        engine::GameObject::Create("Loading Overlay")->AddComponent<VLoadingOverlay>();
        MainServerService::SetTicket(Ticket);
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
        bool loaded = false;
        // Client data arrives asynchronously. Waiting for it here keeps the loading calls out of
        // the tests and lets them set and delete keys at once.
        DataStorageService::Instance().Load().Subscribe([&](rx::Unit) { loaded = true; });
        ASSERT_TRUE(WaitFor([&] { return loaded; })) << Host().LogText();
        DebugPanel::Instance().SetOutput([](std::string_view) {});
        DebugPanel::Instance().Initialize(DebugOptions::PanelOptions());
        ASSERT_TRUE(DebugPanel::Instance().Open());
    }

    // Everything sent before at the server, the entry pressed; then, unless the press ends
    // the session, every answer to it handled.
    void Press(const char* category, const char* title, bool sessionStays = true) {
        // The round trip flushes earlier traffic, such as client data a test has just set. Only
        // then is the length of the call log taken as the start of this press.
        ASSERT_TRUE(test_support::RoundTrip(Host())) << Host().LogText();
        _firstCall = server->Calls().size();
        ASSERT_TRUE(DebugPanel::Instance().Press(category, title)) << category << " / " << title;
        // A press that ends the session must pass false: the closing round trip needs a live
        // connection. Such a test waits for its own sign of the end, such as the scene load.
        if (sessionStays) {
            ASSERT_TRUE(test_support::RoundTrip(Host())) << Host().LogText();
        }
    }
    // The calls since the last press, the round trip's marker left out.
    std::vector<Command> Sent(bool inBatch) const {
        std::vector<Command> sent;
        const auto calls = server->Calls();
        // The batch envelope is skipped because its commands are logged one by one with InBatch
        // set. "profile.get_locale" is the round trip's marker, so a test cannot use Sent() to
        // look for that procedure.
        for (std::size_t i = _firstCall; i < calls.size(); ++i)
            if (calls[i].InBatch == inBatch && calls[i].Procedure != "profile.get_locale" &&
                calls[i].Procedure != "batch.batch")
                sent.push_back({calls[i].Procedure, json::serialize(calls[i].Arguments)});
        return sent;
    }
    std::size_t Batches() const {
        std::size_t count = 0;
        const auto calls = server->Calls();
        // The comparison yields 0 or 1, so the sum is the number of envelopes since the last
        // press.
        for (std::size_t i = _firstCall; i < calls.size(); ++i) count += calls[i].Procedure == "batch.batch";
        return count;
    }
    static bool OverlayShown() { return VLoadingOverlay::Instance()->IsVisible(); }
    static std::map<std::string, int> Held() {
        std::map<std::string, int> held;
        for (const auto& [id, item] : InventoryService::Instance().Items()) held[id] = item->Count.Value();
        return held;
    }
    int Warnings() { return Host().CountLog("", engine::LogType::Warning); }

    std::unique_ptr<devserver::DevServer> server;
    int bootLoads = 0;

private:
    // Moved only by Press() of this class. Pressing through DebugPanel directly leaves it where it
    // was.
    std::size_t _firstCall = 0;
};

// The inventory the server's fixture data answers with. If that data changes, this table has to
// follow.
const std::map<std::string, int> SERVER_ITEMS = {
    {"gold", 1500}, {"crystal", 120}, {"ring_1", 1}, {"scroll_fire_1", 2}, {"c_lynx_soul", 20}};

struct BatchCase {
    const char* category;
    const char* title;
    bool control;  // the left Control key held
    std::vector<Command> commands;
};

TEST_F(DebugOptionsTest, EachBatchedActionSendsItsCommandsInOrderAsOneBatchAndCountsTheOverlayDown) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string all = R"({"item_type":[]})";
    const std::string currency = R"({"item_type":["currency"]})";
    // The commands are listed in the order they must be sent. The debug command comes first and
    // the refreshes after it, except for the building upgrade, which asks for the view first.
    // Control turns adding into removing for all items, gold and guild points, but crystals are
    // added even with Control held.
    const BatchCase cases[] = {
        {"Items",
         "Add 100 all items",
         false,
         {{"profile.debug.add_item", R"({"count":100,"type":"all"})"}, {"profile.items.get", all}}},
        {"Items",
         "Add 100 all items",
         true,
         {{"profile.debug.remove_item", R"({"count":100,"type":"all"})"}, {"profile.items.get", all}}},
        {"Items",
         "Add 100.000 gold",
         false,
         {{"profile.debug.add_item", R"({"count":100000,"type":"gold"})"}, {"profile.items.get", currency}}},
        {"Items",
         "Add 100.000 gold",
         true,
         {{"profile.debug.remove_item", R"({"count":100000,"type":"gold"})"},
          {"profile.items.get", currency}}},
        {"Items",
         "Add 1.000 guild points",
         true,
         {{"profile.debug.remove_item", R"({"count":1000,"type":"guild_points"})"},
          {"profile.items.get", currency}}},
        {"Items",
         "Add 1.000 crystals",
         true,
         {{"profile.debug.add_item", R"({"count":1000,"type":"crystal"})"}, {"profile.items.get", currency}}},
        {"Profile",
         "Set test progress",
         false,
         {{"profile.debug.set_test_progress", "{}"},
          {"profile.items.get", all},
          {"profile.town.view", "{}"}}},
        {"Map",
         "Open all markers",
         false,
         {{"profile.debug.all_markers_available", "{}"}, {"profile.town.view", "{}"}}},
        {"Buildings",
         "Enable building upgrade",
         false,
         {{"profile.town.upgrade_view", "{}"}, {"profile.debug.enable_debug_building_upgrade", "{}"}}},
        {"Buildings",
         "Disable building upgrade",
         false,
         {{"profile.town.upgrade_view", "{}"}, {"profile.debug.disable_debug_building_upgrade", "{}"}}},
        {"Buildings",
         "Enable building ulock",
         false,
         {{"profile.debug.enable_debug_unlock_building", "{}"},
          {"profile.creatures.creature_skill_tree", R"({"creatures_id":[]})"},
          {"profile.town.view", "{}"}}},
        {"Buildings",
         "Disable building ulock",
         false,
         {{"profile.debug.disable_debug_unlock_building", "{}"}, {"profile.town.view", "{}"}}},
        {"Map",
         "Enable mission repeated",
         false,
         {{"profile.debug.enable_debug_repeated_mission", "{}"}, {"profile.map.get", "{}"}}},
        {"Map",
         "Disable mission repeated",
         false,
         {{"profile.debug.disable_debug_repeated_mission", "{}"}, {"profile.map.get", "{}"}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.control ? " with Control" : ""));
        // Set in both directions for each case, since the key keeps its state from one case to the
        // next. The frame run afterwards lets the engine take in the change before the press.
        if (c.control)
            engine::Input::InjectKeyDown(engine::KeyCode::LeftControl);
        else
            engine::Input::InjectKeyUp(engine::KeyCode::LeftControl);
        RunFrames(1);
        // The panel is open again for each press (a test progress hides it).
        ASSERT_TRUE(DebugPanel::Instance().Open());
        ASSERT_NO_FATAL_FAILURE(Press(c.category, c.title));
        // Whole lists are compared, so the order counts, and a command too many fails as much as
        // one missing.
        EXPECT_EQ(Sent(true), c.commands);
        EXPECT_EQ(Sent(false), std::vector<Command>{}) << "nothing outside the batch";
        EXPECT_EQ(Batches(), 1u);
        // The answers have been handled by now, so the overlay's count must be back at zero.
        EXPECT_FALSE(OverlayShown());
    }
    EXPECT_EQ(Warnings(), 0) << Host().LogText();
}

TEST_F(DebugOptionsTest, TwoPressesInARowSendTwoBatchesAndCountTheOverlayUpTwice) {
    ASSERT_NO_FATAL_FAILURE(Start());
    int shown = 0;
    // Pressed on the panel directly: the round trips in Press() would let the first batch finish
    // before the second starts.
    ASSERT_TRUE(DebugPanel::Instance().Press("Items", "Add 100.000 gold"));
    shown += OverlayShown();
    ASSERT_TRUE(DebugPanel::Instance().Press("Items", "Add 100.000 gold"));
    EXPECT_TRUE(OverlayShown());
    ASSERT_TRUE(WaitFor([] { return !OverlayShown(); })) << "both batches end, each counting down once";
    // The bool was added as 0 or 1, so this says the overlay was already up after the first press.
    EXPECT_EQ(shown, 1);
    std::size_t batches = 0, adds = 0;
    // Goes through the whole log from the server's start, which works because Start() sends no
    // batch and adds no item.
    for (const auto& call : server->Calls()) {
        batches += call.Procedure == "batch.batch";
        adds += call.Procedure == "profile.debug.add_item";
    }
    EXPECT_EQ(batches, 2u);
    EXPECT_EQ(adds, 2u);
}

TEST_F(DebugOptionsTest, TheRefreshesPutTheServersAnswersIntoTheCaches) {
    ASSERT_NO_FATAL_FAILURE(Start());
    InventoryService& inventory = InventoryService::Instance();

    // All items: the whole inventory is the answer; what it does not list is gone.
    inventory.SetupItems({{1, "gold"}, {5, "junk"}});
    ASSERT_NO_FATAL_FAILURE(Press("Items", "Add 100 all items"));
    // Gold goes from 1 to the server's 1500, and the 5 junk, which the server does not know,
    // disappear.
    EXPECT_EQ(Held(), SERVER_ITEMS);

    // Gold: only the currencies are replaced; other items stay as they were.
    inventory.SetupItems({{1, "gold"}, {5, "junk"}, {7, "ring_1"}});
    ASSERT_NO_FATAL_FAILURE(Press("Items", "Add 100.000 gold"));
    // ring_1 keeps the local 7 although the server holds 1, which shows that the currency refresh
    // leaves other kinds alone. Crystal was not held before and appears with 120.
    EXPECT_EQ(Held(),
              (std::map<std::string, int>{{"gold", 1500}, {"crystal", 120}, {"junk", 5}, {"ring_1", 7}}));

    // Test progress: inventory and town read again, and the panel hidden.
    const auto town = RecordJson::FromJsonText<ProfileTownViewResponse>(
        json::serialize((*server->Data().Answer("profile.town.view"))[0]));
    // Every building is put at level 1 first, so that the barrack's level 3 below can only come
    // from the refresh.
    std::vector<SubclassBuildings> lowered = town.Buildings;
    for (auto& building : lowered) building.Level = 1;
    BuildingsService::Instance().SetupBuildings(lowered);
    inventory.SetupItems({{5, "junk"}});
    ASSERT_NO_FATAL_FAILURE(Press("Profile", "Set test progress"));
    EXPECT_EQ(Held(), SERVER_ITEMS);
    const auto* barrack = BuildingsService::Instance().Buildings().Find(BuildingsService::BARRACK_ID);
    // Both the entry and the pointer it holds are checked, since the next line goes through both.
    ASSERT_TRUE(barrack && *barrack);
    EXPECT_EQ((*barrack)->Level.Value(), 3) << "the server's level";
    EXPECT_FALSE(DebugPanel::Instance().IsOpen());

    // Building unlock: the player's creatures read again.
    CreaturesCacheService::Instance().ClearCache();
    // The test progress has just hidden the panel, and an entry can be pressed only after opening
    // it again.
    ASSERT_TRUE(DebugPanel::Instance().Open());
    ASSERT_NO_FATAL_FAILURE(Press("Buildings", "Enable building ulock"));
    EXPECT_GT(CreaturesCacheService::Instance().CreaturesCache.Count(), 0);
    EXPECT_TRUE(DebugPanel::Instance().IsOpen()) << "only the test progress hides the panel";

    // Mission repeat: the map emptied first, then filled from the answer alone.
    MapCacheService::Instance().Companies()[99] = SubclassCompany{};
    ASSERT_NO_FATAL_FAILURE(Press("Map", "Enable mission repeated"));
    // Company 99 was put in by hand just before the press, so its absence shows that the old map
    // is gone. The next check rules out a map that was emptied and never filled.
    EXPECT_EQ(MapCacheService::Instance().Companies().count(99), 0u);
    EXPECT_FALSE(MapCacheService::Instance().Companies().empty());
}

struct FailedBatchCase {
    const char* name;
    bool shortBatch;
    const char* refused;  // a command answered with a server error, or null
};

TEST_F(DebugOptionsTest, AFailedBatchAppliesNoReplyLogsAWarningAndLeavesThePanelOpen) {
    // In the last case the debug command and the inventory are answered and only the town is
    // refused. The inventory must still stay as it was: one bad reply discards the good ones too.
    const FailedBatchCase cases[] = {
        {"a reply one entry short", true, nullptr},
        {"a command refused", false, "profile.debug.set_test_progress"},
        {"a refresh refused", false, "profile.town.view"},
    };
    for (const FailedBatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        devserver::Switches switches;
        switches.ShortBatch = c.shortBatch;
        ASSERT_NO_FATAL_FAILURE(Start(
            [&](devserver::Fixtures& data) {
                // A null name means the fixtures stay as loaded and the failure comes from the
                // ShortBatch switch instead.
                if (c.refused)
                    data.SetAnswer(c.refused, json::array{json::object{{"code", 1}, {"error", "refused"}}});
            },
            switches));
        InventoryService::Instance().SetupItems({{5, "junk"}});
        // Counted after the setup, so that the checks below see only what the press logs: exactly
        // one warning more.
        const int warnings = Warnings();
        ASSERT_TRUE(DebugPanel::Instance().Press("Profile", "Set test progress"));
        ASSERT_TRUE(WaitFor([&] { return Warnings() > warnings; })) << Host().LogText();
        // The 5 junk are the marker: had the inventory reply been applied, they would have been
        // replaced by the server's items.
        EXPECT_EQ(Held(), (std::map<std::string, int>{{"junk", 5}}));
        EXPECT_TRUE(DebugPanel::Instance().IsOpen());
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(Warnings(), warnings + 1);
        // Gives the next case a new engine and lets it build a new server. SetUp() knows nothing
        // of bootLoads, so it is reset by hand.
        TearDown();
        SetUp();
        bootLoads = 0;
    }
}

struct RestartCase {
    const char* category;
    const char* title;
    Command call;
    bool profileWiped;  // else only the map
};

// The two profile entries also lose their client data and get new notification services, while the
// map entry keeps both. The tests below read that difference from profileWiped.
const RestartCase RESTARTS[] = {
    {"Profile", "Reset", {"profile.debug.reset_profile", "{}"}, true},
    {"Profile", "Unnbound profile", {"profile.debug.unbound_profile", "{}"}, true},
    {"Map",
     "Reset",
     {"profile.debug.reset_company_progress",
      R"({"dialogs":true,"maps":true,"quests":true,"tutorial":true})"},
     false},
};

TEST_F(DebugOptionsTest, AResetCallsAloneWipesTheLocalStateStopsTheSessionAndRestartsAtSceneZero) {
    for (const RestartCase& c : RESTARTS) {
        SCOPED_TRACE(c.call.procedure);
        ASSERT_NO_FATAL_FAILURE(Start());
        // The last argument chooses the store: false is the client data kept with the server, true
        // the device's own. This write reaches the server before the press is counted, so it does
        // not show up among the sent calls.
        DataStorageService::Instance().Set<std::string>(DebugOptions::HERO_KEY, "hero_female", false);
        CreaturesCacheService::Instance().ClearCache();
        MapCacheService::Instance().Companies()[1] = SubclassCompany{};
        // Held, so that a fresh service cannot take the old one's address.
        const std::shared_ptr<QuestsNotificationService> quests = QuestsNotificationService::Shared();
        const std::shared_ptr<BarrackNotificationService> barrack = BarrackNotificationService::Shared();
        ASSERT_NO_FATAL_FAILURE(Press(c.category, c.title, false));
        ASSERT_TRUE(WaitFor([&] { return bootLoads == 1; })) << Host().LogText();
        // The reset travels on its own and not in a batch, so exactly one call may be found here.
        EXPECT_EQ(Sent(false), std::vector<Command>{c.call});
        // A wiped profile's client data is emptied on the server, key by key, in one batch.
        const std::vector<Command> wiped = Sent(true);
        // A key is deleted on the server by writing an empty value to it.
        const Command hero{"profile.set_client_data", R"({"key":"HERO_KEY","value":""})"};
        EXPECT_EQ(std::count(wiped.begin(), wiped.end(), hero), c.profileWiped ? 1 : 0);
        // After a map reset no batched command may appear at all; after a profile reset there must
        // be some.
        EXPECT_EQ(wiped.size() == 0, !c.profileWiped);
        EXPECT_TRUE(MapCacheService::Instance().Companies().empty());
        EXPECT_EQ(MainServerService::Instance().Status(), ServiceStatus::Stopped);
        EXPECT_FALSE(DebugPanel::Instance().IsOpen());
        EXPECT_EQ(DataStorageService::Instance().HasKey(DebugOptions::HERO_KEY, false), !c.profileWiped)
            << "the client data goes with the profile only";
        // The services count as replaced when the current instance has another address than the
        // one held above.
        EXPECT_EQ(&QuestsNotificationService::Instance() != quests.get(), c.profileWiped);
        EXPECT_EQ(&BarrackNotificationService::Instance() != barrack.get(), c.profileWiped);
        EXPECT_EQ(Warnings(), 0) << Host().LogText();
        TearDown();
        SetUp();
        bootLoads = 0;
    }
}

TEST_F(DebugOptionsTest, AFailedResetKeepsTheClearedCachesEmptyAndDoesNotRestart) {
    for (const RestartCase& c : RESTARTS) {
        SCOPED_TRACE(c.call.procedure);
        ASSERT_NO_FATAL_FAILURE(Start([&](devserver::Fixtures& data) {
            // The refusal must be in the fixtures before the server starts, so it is passed to
            // Start() and not set later.
            data.SetAnswer(c.call.procedure, json::array{json::object{{"code", 1}, {"error", "refused"}}});
        }));
        MapCacheService::Instance().Companies()[1] = SubclassCompany{};
        // The session survives a refused reset, so the press can wait for its answers in the usual
        // way.
        ASSERT_NO_FATAL_FAILURE(Press(c.category, c.title));
        EXPECT_TRUE(HasLog("refused")) << Host().LogText();
        EXPECT_EQ(Warnings(), 1);
        EXPECT_TRUE(MapCacheService::Instance().Companies().empty()) << "cleared before the call, not undone";
        EXPECT_TRUE(MainServerService::Instance().IsReady());
        EXPECT_TRUE(DebugPanel::Instance().IsOpen());
        EXPECT_FALSE(OverlayShown());
        // Two more frames give a wrongly requested scene load the time to happen before it is
        // ruled out.
        RunFrames(2);
        EXPECT_EQ(bootLoads, 0);
        TearDown();
        SetUp();
        bootLoads = 0;
    }
}

TEST_F(DebugOptionsTest, NewDailyQuestsAreOneCallOnItsOwnThatRefreshesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Press("Quests", "Get new daily quests"));
    // Nothing but the call itself: a refresh would appear in this list or, if batched, in the
    // count below.
    EXPECT_EQ(Sent(false), (std::vector<Command>{{"profile.debug.get_new_daily_quests", "{}"}}));
    EXPECT_EQ(Batches(), 0u);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(DebugPanel::Instance().IsOpen());
}

TEST_F(DebugOptionsTest, TheClientDataKeysOfTheHeroAndTheSeenPetsAreForgottenAndThePanelHidden) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        const char* title;
        const char* key;
    };
    for (const Case& c :
         {Case{"Reset Hero", DebugOptions::HERO_KEY}, Case{"Reset See Pets", DebugOptions::SEE_PETS_TYPE}}) {
        SCOPED_TRACE(c.title);
        // Both keys are written again for each case, so that one can be seen to go while the other
        // stays.
        DataStorageService::Instance().Set<std::string>(DebugOptions::HERO_KEY, "hero_female", false);
        DataStorageService::Instance().Set<std::vector<std::string>>(DebugOptions::SEE_PETS_TYPE, {"c_lynx"},
                                                                     false);
        ASSERT_TRUE(DebugPanel::Instance().Open());
        ASSERT_NO_FATAL_FAILURE(Press("Profile", c.title));
        EXPECT_FALSE(DataStorageService::Instance().HasKey(c.key, false));
        // This compares addresses, not text, which works because c.key was set from the same
        // constant.
        const char* other =
            c.key == DebugOptions::HERO_KEY ? DebugOptions::SEE_PETS_TYPE : DebugOptions::HERO_KEY;
        EXPECT_TRUE(DataStorageService::Instance().HasKey(other, false));
        EXPECT_FALSE(DebugPanel::Instance().IsOpen());
        // Forgetting a key is sent as an empty value. The two writes above are not listed, as
        // Press() flushes them before it starts counting.
        EXPECT_EQ(Sent(false),
                  (std::vector<Command>{{"profile.set_client_data",
                                         "{\"key\":\"" + std::string(c.key) + "\",\"value\":\"\"}"}}));
    }
}

TEST_F(DebugOptionsTest, ClearingTheDevicePreferencesEmptiesTheClientDataAndRestartsAtSceneZero) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // One key goes to each store, because the entry has to empty the device's preferences as well
    // as the client data.
    DataStorageService::Instance().Set<std::string>("LOCAL_ONLY", "kept?", true);
    DataStorageService::Instance().Set<std::string>(DebugOptions::HERO_KEY, "hero_female", false);
    ASSERT_NO_FATAL_FAILURE(Press(DebugOptions::DEVICE_STORE_CATEGORY, "Clear all device preferences"));
    // The restart is not over when Press() returns, so frames are run until scene 0 has loaded.
    ASSERT_TRUE(RunUntil([&] { return bootLoads == 1; }));
    EXPECT_FALSE(DataStorageService::Instance().HasKey("LOCAL_ONLY", true));
    EXPECT_FALSE(DataStorageService::Instance().HasKey(DebugOptions::HERO_KEY, false));
    EXPECT_FALSE(DebugPanel::Instance().IsOpen());
}

struct HalfScreenCase {
    const char* name;
    int width, height;  // the screen before the press (0: as it is)
    int expectedWidth, expectedHeight;
};

TEST_F(DebugOptionsTest, HalfScreenRenderingSwitchesBetweenTheStartSizeAndItsHalfAndThePanelReadsItAgain) {
    // Set before Start(), so that this is the size the options take as the original. Both numbers
    // are odd to show that halving rounds down: 1081 gives 540 and 1921 gives 960.
    engine::Screen::SetResolution(1081, 1921);
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<std::string> changed;
    auto watch = DebugOptions::Current().PropertyChanged().Add(
        [&](const DebugOptions&, const std::string& name) { changed.push_back(name); });
    // The rows build on each other and must stay in order. At the start size a press halves; at
    // another size, be it the half or 800 by 600, it returns to the start size.
    const HalfScreenCase cases[] = {
        {"from the start size to its half", 0, 0, 540, 960},
        {"back to the start size", 0, 0, 1081, 1921},
        {"from another size back to the start size", 800, 600, 1081, 1921},
    };
    for (const HalfScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width) engine::Screen::SetResolution(c.width, c.height);
        // Emptied just before the press, so the list holds this press's notifications alone, and
        // width has to be announced before height.
        changed.clear();
        ASSERT_NO_FATAL_FAILURE(Press("Quality Settings", "ToggleHalfScreenRendering"));
        EXPECT_EQ(engine::Screen::width(), c.expectedWidth);
        EXPECT_EQ(engine::Screen::height(), c.expectedHeight);
        EXPECT_EQ(changed, (std::vector<std::string>{"ScreenWidth", "ScreenHeight"}));
        EXPECT_EQ(DebugPanel::Instance().Shown("Quality Settings", "ScreenWidth"),
                  std::to_string(c.expectedWidth));
        EXPECT_EQ(DebugPanel::Instance().Shown("Quality Settings", "ScreenHeight"),
                  std::to_string(c.expectedHeight));
    }
    // The handler writes to the local list, so it is removed before that list goes away.
    watch.Dispose();
}

TEST_F(DebugOptionsTest, TheQualityStepsOneLevelAndThePanelShowsItsNameAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto& names = engine::QualitySettings::names();
    // Level 1 leaves room in both directions: one step up gives 2, two steps down give 0. The
    // quality names must therefore number at least three.
    engine::QualitySettings::SetQualityLevel(1);
    ASSERT_TRUE(DebugPanel::Instance().Open());
    EXPECT_EQ(DebugPanel::Instance().Shown("Quality Settings", "Quality"), names[1]);
    ASSERT_TRUE(DebugPanel::Instance().Press("Quality Settings", "Quality +"));
    EXPECT_EQ(DebugPanel::Instance().Shown("Quality Settings", "Quality"), names[2]);
    ASSERT_TRUE(DebugPanel::Instance().Press("Quality Settings", "Quality -"));
    ASSERT_TRUE(DebugPanel::Instance().Press("Quality Settings", "Quality -"));
    EXPECT_EQ(DebugPanel::Instance().Shown("Quality Settings", "Quality"), names[0]);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
}

TEST_F(DebugOptionsTest, TheTimeScaleWrittenInThePanelIsTheEnginesGlobalTimeScale) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(DebugPanel::Instance().Enter("Runtime", "TimeScale", "0.25"));
    // 0.25 has an exact binary form, so comparing for equality is reliable here. The panel shows
    // it as std::to_string does, "0.250000".
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_EQ(DebugPanel::Instance().Shown("Runtime", "TimeScale"), std::to_string(0.25f));
    // Text that is not a number makes Enter() return false and leaves the earlier scale in force.
    EXPECT_FALSE(DebugPanel::Instance().Enter("Runtime", "TimeScale", "fast"));
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    // The scale is global to the engine, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

// A plain host without the fixture above: no server is started and no ticket is set, which is the
// state these fallback texts are for.
TEST(DebugOptionsReadOutsTest, WithoutALoginOrASessionTheIdsSayMinusOneAndNotConnected) {
    engine::testing::TestHost host;
    platform::DebugPanel::Instance().SetOutput([](std::string_view) {});
    platform::DebugPanel::Instance().Initialize(DebugOptions::PanelOptions());
    ASSERT_TRUE(platform::DebugPanel::Instance().Open());
    EXPECT_EQ(platform::DebugPanel::Instance().Shown("Info", "UserID"), "-1");
    EXPECT_EQ(platform::DebugPanel::Instance().Shown("Info", "Node Name"), "NOT CONNECTED");
    EXPECT_EQ(platform::DebugPanel::Instance().Shown("Info", "DeviceID"),
              engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(platform::DebugPanel::Instance().Shown("Info", "Build Version"), ".0")
        << "no version, no manifest";
}

struct TestBattlesCase {
    const char* name;
    bool sceneExists;
};

TEST_F(DebugOptionsTest, TheTestBattlesEntryLoadsItsSceneAndHidesThePanelWhenTheLoadEndsEvenInFailure) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The failing case must come first: once the scene is registered it stays known, and a load
    // could no longer fail for want of it.
    for (const TestBattlesCase c :
         {TestBattlesCase{"a scene that fails to load", false}, TestBattlesCase{"the scene", true}}) {
        SCOPED_TRACE(c.name);
        int loads = 0;
        if (c.sceneExists)
            engine::SceneManager::RegisterScene(DebugOptions::TEST_BATTLES_SCENE, [&] { ++loads; });
        // Opened again each time, because the previous case ended with the panel hidden.
        ASSERT_TRUE(DebugPanel::Instance().Open());
        ASSERT_TRUE(DebugPanel::Instance().Press("", "Test battles"));
        // The closed panel is the only sign of the end that both cases share, since a failed load
        // never runs the scene's callback.
        ASSERT_TRUE(RunUntil([] { return !DebugPanel::Instance().IsOpen(); })) << Host().LogText();
        EXPECT_EQ(loads, c.sceneExists ? 1 : 0);
        if (c.sceneExists) {
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), DebugOptions::TEST_BATTLES_SCENE);
        }
    }
}

}  // namespace
