/*
 * Checks the look-ups that the world configuration cache rebuilds on each assignment: items and
 * creatures by id, recipes by type, missions by map and marker, and random hints. The tests build
 * or alter a configuration, hand it to SetCache and then query the service. Look-ups point into
 * the configuration the service holds, so pointers and references obtained from them must not be
 * used after the next SetCache.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixtures.h"
#include "core/caches/WorldConfigCacheService.h"
#include "support/TestHost.h"

namespace {

class WorldConfigCacheTest : public engine::testing::EngineTest {
protected:
    WorldConfigCacheService& Service() { return WorldConfigCacheService::Instance(); }
};

SubclassRecipes Recipe(std::string id, std::vector<std::string> types) {
    SubclassRecipes recipe;
    recipe.Id = std::move(id);
    recipe.Type = std::move(types);
    return recipe;
}

// The name tells apart missions that share the same map and marker ids.
SubclassMissions Mission(int mapId, int markerId, std::string name) {
    SubclassMissions mission = core_fixtures::Mission(mapId, markerId);
    mission.Name = std::move(name);
    return mission;
}

// Reduces the pointers to ids, so that one comparison covers both membership and order.
std::vector<std::string> Ids(const std::vector<const SubclassRecipes*>& recipes) {
    std::vector<std::string> ids;
    for (const auto* recipe : recipes) ids.push_back(recipe->Id);
    return ids;
}

TEST_F(WorldConfigCacheTest, TheFixtureConfigurationBuildsLookUpsIntoTheHeldRecords) {
    Service().SetCache(core_fixtures::WorldConfig());
    // Taken by reference, since the expectations below compare addresses with the look-ups; a copy
    // would have records at other addresses.
    const auto& cache = Service().Cache();
    EXPECT_EQ(cache.Version, "2024.03.17-2");

    ASSERT_EQ(Service().ConsumableItems().Count(), 2);
    EXPECT_EQ(Service().ConsumableItems().Get("ring_1"), &cache.ConsumableItems[0]) << "no copies";
    EXPECT_EQ(&Service().ConsumableItem("gold"), &cache.ConsumableItems[1]);
    EXPECT_THROW(Service().ConsumableItem("unknown"), std::out_of_range);
    ASSERT_EQ(Service().Creatures().Count(), 1);
    EXPECT_EQ(Service().Creatures().Get("c_fairy"), &cache.CreaturesTemplate[0]);
    EXPECT_EQ(Ids(Service().ItemRecipes()), std::vector<std::string>{"r_ring_1"});
    EXPECT_TRUE(Service().ScrollRecipes().empty()) << "a decoration recipe is in neither list";

    EXPECT_EQ(Service().RandomWinHint(), "hint_win_1") << "the only win hint";
    std::set<std::string> lose;
    // With two equally likely hints, 200 draws miss one of them with a chance of 2 in 2^200, so
    // the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) lose.insert(Service().RandomLoseHint());
    EXPECT_EQ(lose, (std::set<std::string>{"hint_lose_1", "hint_lose_2"}));
}

TEST_F(WorldConfigCacheTest, RecipesAreSortedByExactTypeMembershipInListOrder) {
    auto config = core_fixtures::WorldConfig();
    // A recipe with both types goes into both lists, and the position of the type within the
    // recipe does not matter. "Scroll" and "items" match neither list, because case and the whole
    // word count.
    config.Recipes = {Recipe("both", {"scroll", "item"}),
                      Recipe("scroll_only", {"scroll"}),
                      Recipe("item_only", {"item"}),
                      Recipe("capital", {"Scroll", "items"}),
                      Recipe("none", {}),
                      Recipe("last_scroll", {"x", "scroll"})};
    Service().SetCache(std::move(config));
    EXPECT_EQ(Ids(Service().ScrollRecipes()),
              (std::vector<std::string>{"both", "scroll_only", "last_scroll"}));
    EXPECT_EQ(Ids(Service().ItemRecipes()), (std::vector<std::string>{"both", "item_only"}));
}

// A template because items and creatures have different record types. It also checks that each key
// leads to the record with that id.
template <class Map>
std::vector<std::string> KeysInOrder(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [id, record] : map) {
        EXPECT_EQ(record->Id, id);
        keys.push_back(id);
    }
    return keys;
}

// The currency panel walks the items as the configuration lists them.
TEST_F(WorldConfigCacheTest, ItemAndCreatureLookUpsEnumerateInListOrder) {
    // Neither id list is in alphabetical order, so a look-up that sorted its keys would fail: it
    // would give "arrow" before "gold".
    WorldConfigResponse config;
    for (const char* id : {"gold", "crystal", "arrow", "guild_points"}) {
        config.ConsumableItems.emplace_back();
        config.ConsumableItems.back().Id = id;
    }
    for (const char* id : {"c_wolf", "c_bear", "c_aardvark"}) {
        config.CreaturesTemplate.emplace_back();
        config.CreaturesTemplate.back().Id = id;
    }
    Service().SetCache(std::move(config));
    EXPECT_EQ(KeysInOrder(Service().ConsumableItems()),
              (std::vector<std::string>{"gold", "crystal", "arrow", "guild_points"}));
    EXPECT_EQ(KeysInOrder(Service().Creatures()), (std::vector<std::string>{"c_wolf", "c_bear", "c_aardvark"}));
}

TEST_F(WorldConfigCacheTest, GetMissionMatchesMapAndMarkerTogether) {
    auto config = core_fixtures::WorldConfig();
    // Placed in front of 2/7 with the same marker id, so a search by marker alone would return
    // this mission for map 2.
    config.Missions.insert(config.Missions.begin(), Mission(1, 7, "first_on_map_1"));
    config.Missions.push_back(Mission(2, 7, "on_map_2"));
    // A second mission with the same pair is allowed, and the first one in the list is found.
    config.Missions.push_back(Mission(2, 7, "second_on_map_2"));
    Service().SetCache(std::move(config));

    struct Case {
        int mapId;
        int markerId;
        const char* expected;  // nullptr: none
    };
    // 3/7 and 2/4 each contain an id that occurs in the configuration, but not as that pair, so
    // both must give none.
    for (const Case c : {Case{2, 7, "on_map_2"}, Case{1, 7, "first_on_map_1"}, Case{1, 4, "mission_1_4"},
                         Case{3, 7, nullptr}, Case{2, 4, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.mapId << "/" << c.markerId);
        const SubclassMissions* byIds = Service().GetMission(c.mapId, c.markerId);
        SubclassMarkers marker;
        marker.MapId = c.mapId;
        marker.MarkerId = c.markerId;
        // Compares pointers: both overloads must reach the same record, or both give null.
        EXPECT_EQ(Service().GetMission(marker), byIds);
        if (c.expected) {
            ASSERT_NE(byIds, nullptr);
            EXPECT_EQ(byIds->Name, c.expected);
        } else {
            EXPECT_EQ(byIds, nullptr);
        }
    }
}

TEST_F(WorldConfigCacheTest, ASecondConfigurationReplacesEveryLookUp) {
    Service().SetCache(core_fixtures::WorldConfig());
    // Has one item, one scroll recipe and one creature, but no missions or hints. Whatever the
    // queries below still found of the first configuration would be a leftover.
    WorldConfigResponse second;
    second.Version = "2";
    second.ConsumableItems.resize(1);
    second.ConsumableItems[0].Id = "gem";
    second.Recipes = {Recipe("s", {"scroll"})};
    second.CreaturesTemplate.resize(1);
    second.CreaturesTemplate[0].Id = "c_new";
    Service().SetCache(std::move(second));

    EXPECT_EQ(Service().Cache().Version, "2");
    EXPECT_FALSE(Service().ConsumableItems().ContainsKey("ring_1"));
    EXPECT_TRUE(Service().ConsumableItems().ContainsKey("gem"));
    EXPECT_TRUE(Service().ItemRecipes().empty());
    EXPECT_EQ(Ids(Service().ScrollRecipes()), std::vector<std::string>{"s"});
    EXPECT_FALSE(Service().Creatures().ContainsKey("c_fairy"));
    EXPECT_EQ(Service().GetMission(1, 4), nullptr);
    EXPECT_EQ(Service().RandomWinHint(), "") << "an empty hint list gives the empty text";
    EXPECT_EQ(Service().RandomLoseHint(), "");
}

TEST_F(WorldConfigCacheTest, DuplicateIdsFailTheAssignment) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(WorldConfigResponse&);
    };
    const std::vector<Case> cases = {
        {"consumable item",
         [](WorldConfigResponse& c) { c.ConsumableItems.push_back(c.ConsumableItems[0]); }},
        {"creature template",
         [](WorldConfigResponse& c) { c.CreaturesTemplate.push_back(c.CreaturesTemplate[0]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid configuration goes in first each time, so the zero counts below show that the
        // failed call emptied filled look-ups. After such a failure the service needs a successful
        // SetCache before its look-ups hold anything again.
        Service().SetCache(core_fixtures::WorldConfig());
        auto config = core_fixtures::WorldConfig();
        c.spoil(config);
        EXPECT_THROW(Service().SetCache(std::move(config)), std::invalid_argument);
        EXPECT_EQ(Service().ConsumableItems().Count(), 0) << "no look-up of the old configuration is left";
        EXPECT_EQ(Service().Creatures().Count(), 0);
        EXPECT_TRUE(Service().ItemRecipes().empty());
    }
}

}  // namespace
