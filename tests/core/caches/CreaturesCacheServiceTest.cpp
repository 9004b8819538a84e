/*
 * Covers the creature cache, the saved team line-ups and the battle cache's replay flag.
 * CreaturesCacheTest counts the change events of the shared cache service while creatures are
 * added, replaced and cleared. TeamCacheTest first loads client data from a test server, then
 * checks which teams are read back and which saves are really sent. Both rely on the services
 * being single shared instances, reached through Instance or static calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixtures.h"
#include "core/caches/BattleCacheService.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/storage/DataStorageService.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileGetClientDataResponse.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

using core_fixtures::Mission;

SubclassCreaturesTownInfo Creature(std::string id, int level) {
    SubclassCreaturesTownInfo creature;
    creature.Id = std::move(id);
    creature.Level = level;
    return creature;
}

using Team = std::vector<std::string>;

class CreaturesCacheTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Counts every change event, so a test can tell one event per call from one per creature.
        _changed = Cache().OnChanged().Add([this] { ++_raised; });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is detached before the fixture goes away and a
        // later event cannot reach it.
        _changed.Dispose();
        EngineTest::TearDown();
    }
    static CreaturesCacheService& Cache() { return CreaturesCacheService::Instance(); }

    rx::Disposable _changed;
    int _raised = 0;
};

TEST_F(CreaturesCacheTest, CreaturesAreStoredByIdTheLaterWinningWithOneEventPerCall) {
    struct Case {
        const char* name;
        std::vector<SubclassCreaturesTownInfo> creatures;
        std::size_t held;
        int wolfLevel;  // 0: no wolf held
    };
    // In the last case three records carry two ids, so two are held, and the wolf has level 3 from
    // its later record. The empty list must still raise its one event.
    const std::vector<Case> cases = {
        {"empty list", {}, 0, 0},
        {"one", {Creature("c_wolf", 1)}, 1, 1},
        {"same id twice", {Creature("c_wolf", 2), Creature("c_bear", 1), Creature("c_wolf", 3)}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cache().ClearCache();
        // Reset after the clear, so that only the call under test is counted.
        _raised = 0;
        Cache().SetOrAddNewCreatures(c.creatures);
        EXPECT_EQ(_raised, 1);
        EXPECT_EQ(Cache().CreaturesCache.Count(), static_cast<int>(c.held));
        if (c.wolfLevel) {
            EXPECT_EQ(Cache().CreaturesCache.Get("c_wolf").Level, c.wolfLevel);
        }
    }
}

TEST_F(CreaturesCacheTest, PushedCreaturesAreAddedAndAClearRaisesNothing) {
    const auto push =
        core_fixtures::Event<ProfileEventsResponse>("progress.json", "player event CreaturesAdd");
    Cache().SetOrAddNewCreature(Creature("c_fairy", 4));
    Cache().SetOrAddNewCreatures(push.CreaturesTownInfo);
    Cache().SetOrAddNewCreature(Creature("c_fairy", 5));
    // Three calls give three events; the pushed list counts as one call however many creatures it
    // brings.
    EXPECT_EQ(_raised, 3);
    // The fairy was sent twice under one id, so only it and the pushed wolf are held.
    ASSERT_EQ(Cache().CreaturesCache.Count(), 2);
    EXPECT_EQ(Cache().CreaturesCache.Get("c_wolf").Level, 1);
    EXPECT_EQ(Cache().CreaturesCache.Get("c_fairy").Level, 5);
    Cache().ClearCache();
    EXPECT_EQ(Cache().CreaturesCache.Count(), 0);
    // The count is still 3, so the clear raised nothing, and whoever shows the cache is not told
    // through this event.
    EXPECT_EQ(_raised, 3);
}

std::vector<std::string> Ids(const CreaturesCacheService& cache) {
    std::vector<std::string> ids;
    for (const auto& [id, creature] : cache.CreaturesCache) ids.push_back(id);
    return ids;
}

// The barrack lists the cache as it enumerates: in the order ids first entered it.
TEST_F(CreaturesCacheTest, EnumerationFollowsTheOrderIdsFirstEnteredTheCache) {
    Cache().SetOrAddNewCreatures({Creature("c_wolf", 1), Creature("c_bear", 1), Creature("c_fairy", 1)});
    // This id would come first in alphabetical order but is expected last, which tells insertion
    // order from a sorted map.
    Cache().SetOrAddNewCreature(Creature("c_aardvark", 1));
    // Bear and wolf come back in reverse order with new levels. Their records are replaced while
    // their places stay, which gives the levels 2, 7, 1, 1 below.
    Cache().SetOrAddNewCreatures({Creature("c_bear", 7), Creature("c_wolf", 2)});
    EXPECT_EQ(Ids(Cache()), (std::vector<std::string>{"c_wolf", "c_bear", "c_fairy", "c_aardvark"}))
        << "a replaced record keeps its place";
    std::vector<int> levels;
    for (const auto& [id, creature] : Cache().CreaturesCache) levels.push_back(creature.Level);
    EXPECT_EQ(levels, (std::vector<int>{2, 7, 1, 1}));
    Cache().ClearCache();
    Cache().SetOrAddNewCreature(Creature("c_zebra", 1));
    // The bear was second before the clear. Its old place is forgotten, so it now follows the
    // zebra.
    Cache().SetOrAddNewCreature(Creature("c_bear", 1));
    EXPECT_EQ(Ids(Cache()), (std::vector<std::string>{"c_zebra", "c_bear"})) << "a cleared cache starts afresh";
}

TEST_F(CreaturesCacheTest, RaisingWithoutHandlersDoesNotFail) {
    // Detaches the fixture's own handler early, so the event is raised without it.
    _changed.Dispose();
    EXPECT_NO_THROW(Cache().SetOrAddNewCreatures({Creature("c_wolf", 1)}));
}

TEST_F(CreaturesCacheTest, TeamKeysNameTheMissionOrTheArena) {
    const auto mission = Mission(2, 5);
    // The key is built from the map and the marker without padding: map 2 and marker 5 give
    // "p2m5". No mission at all stands for the arena.
    EXPECT_EQ(CreaturesCacheService::TeamKey(&mission), "p2m5");
    const auto far = Mission(12, 105);
    EXPECT_EQ(CreaturesCacheService::TeamKey(&far), "p12m105");
    EXPECT_EQ(CreaturesCacheService::TeamKey(nullptr), "PVP");
}

TEST_F(CreaturesCacheTest, BattleCacheForgetsTheReplayFlag) {
    auto& battle = BattleCacheService::Instance();
    EXPECT_FALSE(battle.IsReplay);
    battle.IsReplay = true;
    battle.ClearCache();
    EXPECT_FALSE(battle.IsReplay);
}

// Saved line-ups live in the client data on the game server.
class TeamCacheTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The server has to be there before Load, which asks it for the client data.
        _server = std::make_unique<ServerHarness>(Host());
        _server->Answer("profile.set_client_data", R"({"code":0})");
        // Each team is stored as JSON text inside a JSON string, hence the escaped quotes: the
        // value of "PVP" is the text ["c_wolf"].
        _server->Answer(
            "profile.get_client_data",
            R"({"code":0,"client_data":{"p2m5":"[\"c_fairy\",\"c_golem\"]","PVP":"[\"c_wolf\"]"}})");
        bool loaded = false;
        DataStorageService::Instance().Load().Subscribe([&](rx::Unit) { loaded = true; });
        // The team getters return at once from data already loaded, so the load must have finished
        // before a test starts.
        ASSERT_TRUE(_server->WaitFor([&] { return loaded; }));
    }
    void TearDown() override {
        // The harness was built on the host, so it is taken down before the engine test is.
        _server.reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> SentKeys() {
        // Synchronises with the server before counting, so that saves just made are among the
        // recorded calls.
        EXPECT_TRUE(_server->Sync());
        std::vector<std::string> keys;
        for (const auto& call : _server->Calls("profile.set_client_data"))
            keys.emplace_back(call.at("key").as_string());
        return keys;
    }

    std::unique_ptr<ServerHarness> _server;
};

TEST_F(TeamCacheTest, SavedTeamsAreReadBackByMissionOrArena) {
    const auto saved = Mission(2, 5);
    // Map and marker swapped: the key is "p5m2", not "p2m5", so the team saved for the other
    // mission must not be found.
    const auto other = Mission(5, 2);
    EXPECT_EQ(CreaturesCacheService::GetPvETeamCache(&saved), (Team{"c_fairy", "c_golem"}));
    // Without a mission the PvE getter reads the arena's team, the same one GetPvpTeamCache
    // returns.
    EXPECT_EQ(CreaturesCacheService::GetPvETeamCache(nullptr), Team{"c_wolf"});
    EXPECT_EQ(CreaturesCacheService::GetPvpTeamCache(), Team{"c_wolf"});
    EXPECT_EQ(CreaturesCacheService::GetPvETeamCache(&other), Team{}) << "nothing saved: an empty list";
}

TEST_F(TeamCacheTest, SavingTheSameTeamTwiceSendsOnce) {
    const auto mission = Mission(3, 1);
    CreaturesCacheService::SaveTeamCache(&mission, {"c_bear", "c_wolf"});
    CreaturesCacheService::SaveTeamCache(&mission, {"c_bear", "c_wolf"});
    // Equal to the team loaded in SetUp, so nothing is sent, although this test has not saved it
    // before.
    CreaturesCacheService::SaveTeamCache(nullptr, {"c_wolf"});  // as loaded
    CreaturesCacheService::SaveTeamCache(nullptr, {});
    // Four saves, two sent: the repeated mission team and the unchanged arena team are dropped,
    // while emptying the arena team is a change and goes out as "[]".
    EXPECT_EQ(SentKeys(), (std::vector<std::string>{"p3m1", "PVP"}));
    EXPECT_EQ(CreaturesCacheService::GetPvETeamCache(&mission), (Team{"c_bear", "c_wolf"}));
    EXPECT_EQ(CreaturesCacheService::GetPvpTeamCache(), Team{});
    EXPECT_EQ(_server->Calls("profile.set_client_data").back().at("value").as_string(), "[]");
}

}  // namespace
