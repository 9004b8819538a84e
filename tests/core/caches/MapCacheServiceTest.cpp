/*
 * Drives the map cache through merges of company and marker records and checks its contents, the
 * events it raises, and its answers about highlighted missions and obtainable items. Each test
 * starts with the fixture's world configuration loaded and with subscriptions to both event
 * streams. Every event is recorded together with the number of markers company 1 holds at that
 * moment, so comparing one recorded list checks the order of events and the state of the cache
 * behind them. Tests that merge on top of the loaded progress empty that list first, because
 * loading raises events too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixtures.h"
#include "core/caches/MapCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "net/api/ProfileMapGetResponse.h"
#include "rx/CompositeDisposable.h"
#include "support/TestHost.h"

namespace {

using core_fixtures::Mission;
using core_fixtures::Source;

SubclassMarkers Marker(int mapId, int markerId, bool pass) {
    SubclassMarkers marker;
    marker.MapId = mapId;
    marker.MarkerId = markerId;
    marker.Pass = pass;
    return marker;
}

// The default name and the background differ from the fixture's "map_forest" and "bg_forest", so
// the tests can tell whether a merge kept the cached text or took the pushed one.
SubclassCompany Company(int id, std::vector<SubclassMarkers> markers, std::string name = "pushed") {
    SubclassCompany company;
    company.Id = id;
    company.Name = std::move(name);
    company.Background = "bg_pushed";
    company.IsDebugRepeated = true;
    company.Markers = std::move(markers);
    return company;
}

// Each event as the subscriber saw it: the record raised and the cache at that moment.
struct Seen {
    std::string what;
    // Holds a company id or a marker id, depending on what.
    int id;
    bool pass;
    std::size_t cachedMarkers;  // markers of company 1 held when the event was raised

    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison as
// text instead of raw bytes.
void PrintTo(const Seen& seen, std::ostream* os) {
    *os << seen.what << " " << seen.id << " pass " << seen.pass << " held " << seen.cachedMarkers;
}

class MapCacheTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WorldConfigCacheService::Instance().SetCache(core_fixtures::WorldConfig());
        auto& map = MapCacheService::Instance();
        _subscriptions.Add(map.OnCompanyAddedAsObservable().Subscribe([this](const SubclassCompany& company) {
            // The cache is read inside the callback; reading it after AddMarkers returns would
            // give the final count for every event. A company event carries no pass state, so
            // false is recorded.
            _seen.push_back({"company", company.Id, false, HeldMarkers()});
        }));
        _subscriptions.Add(
            map.OnMarkerAddedOrChangedAsObservable().Subscribe([this](const SubclassMarkers& m) {
                _seen.push_back({"marker", m.MarkerId, m.Pass, HeldMarkers()});
            }));
    }
    void TearDown() override {
        // The handlers capture this, so they are detached before the base tears down and the
        // fixture object goes away.
        _subscriptions.Dispose();
        EngineTest::TearDown();
    }

    // A missing company and a company without markers both give 0.
    static std::size_t HeldMarkers() {
        const auto& companies = MapCacheService::Instance().Companies();
        const auto found = companies.find(1);
        return found == companies.end() ? 0 : found->second.Markers.size();
    }
    static MapCacheService& Map() { return MapCacheService::Instance(); }
    static void LoadFixture() {
        Map().AddMarkers(
            core_fixtures::Answer<ProfileMapGetResponse>("progress.json", "profile.map.get").Company);
    }

    rx::CompositeDisposable _subscriptions;
    std::vector<Seen> _seen;
};

TEST_F(MapCacheTest, NewCompaniesAreAnnouncedOnceWithoutTheirMarkers) {
    LoadFixture();
    // Company 1 is stored with both markers before its event goes out, so its own event already
    // sees 2. Adding company 2 does not change that count, and no marker events are raised for a
    // new company.
    EXPECT_EQ(_seen, (std::vector<Seen>{{"company", 1, false, 2}, {"company", 2, false, 2}}));
    ASSERT_EQ(Map().Companies().size(), 2u);
    EXPECT_EQ(Map().Companies().at(1).Name, "map_forest");
    EXPECT_EQ(Map().Companies().at(1).Markers.size(), 2u);
    EXPECT_TRUE(Map().Companies().at(2).IsDebugRepeated);
}

TEST_F(MapCacheTest, AKnownCompanyMergesItsMarkersAndAnnouncesEachInOrder) {
    LoadFixture();
    _seen.clear();
    // Marker 2 is passed now; marker 1 comes again unchanged but under another map id;
    // marker 9 is new.
    Map().AddMarkers({Company(1, {Marker(1, 2, true), Marker(5, 1, true), Marker(1, 9, false)})});

    EXPECT_EQ(_seen,
              (std::vector<Seen>{{"marker", 2, true, 2}, {"marker", 1, true, 2}, {"marker", 9, false, 3}}))
        << "each event comes right after its own change, before the next one";
    const auto& company = Map().Companies().at(1);
    EXPECT_EQ(company.Name, "map_forest") << "name and background stay";
    EXPECT_EQ(company.Background, "bg_forest");
    EXPECT_TRUE(company.IsDebugRepeated) << "the debug-repeat flag follows the server";
    ASSERT_EQ(company.Markers.size(), 3u);
    EXPECT_EQ(company.Markers[0].MapId, 1) << "a matched marker keeps its own map id";
    EXPECT_TRUE(company.Markers[0].Pass);
    EXPECT_TRUE(company.Markers[1].Pass);
    EXPECT_EQ(company.Markers[2].MarkerId, 9);
}

TEST_F(MapCacheTest, OneMergeAddsAndUpdatesAcrossCompaniesInListOrder) {
    LoadFixture();
    _seen.clear();
    // Company 3 is unknown at its first entry and is announced whole. At its second entry it is
    // already cached, so only marker 2 is announced. Company 1 keeps its 2 markers throughout.
    Map().AddMarkers({Company(3, {Marker(3, 1, false)}), Company(1, {Marker(1, 1, true)}),
                      Company(3, {Marker(3, 2, true)})});
    EXPECT_EQ(_seen,
              (std::vector<Seen>{{"company", 3, false, 2}, {"marker", 1, true, 2}, {"marker", 2, true, 2}}));
    ASSERT_EQ(Map().Companies().at(3).Markers.size(), 2u)
        << "the company added first in the list takes the later one";
    EXPECT_EQ(Map().Companies().at(3).Name, "pushed");
}

TEST_F(MapCacheTest, ASubscriberThatClearsTheCacheMidMergeStopsThatCompanysMerge) {
    LoadFixture();
    // This subscription comes after the fixture's own, so the event for marker 1 is recorded with
    // 2 held markers before the cache is emptied.
    _subscriptions.Add(Map().OnMarkerAddedOrChangedAsObservable().Subscribe(
        [](const SubclassMarkers&) { MapCacheService::Instance().ClearCache(); }));
    _seen.clear();
    Map().AddMarkers({Company(1, {Marker(1, 1, true), Marker(1, 2, true)}), Company(2, {})});
    // Marker 2 of company 1 is never announced, and the emptied company does not come back. The
    // merge still goes on to company 2, which is now unknown and therefore announced as new, with
    // 0 markers held for company 1.
    EXPECT_EQ(_seen, (std::vector<Seen>{{"marker", 1, true, 2}, {"company", 2, false, 0}}));
    EXPECT_EQ(Map().Companies().count(1), 0u);
}

TEST_F(MapCacheTest, HighlightsFollowTheConfigurationsMissionsInTheirOrder) {
    EXPECT_FALSE(Map().HasMissionToHighlight(Mission(1, 4))) << "nothing before a highlight is set";

    // ring_1 drops at (1, 4) and (2, 1); only (1, 4) is a configured mission.
    Map().SetMissionsToHiglight("ring_1");
    ASSERT_TRUE(Map().MissionsToHighlight.has_value());
    ASSERT_EQ(Map().MissionsToHighlight->size(), 1u);
    EXPECT_EQ(Map().MissionsToHighlight->at(0).Name, "mission_1_4");
    EXPECT_TRUE(Map().HasMissionToHighlight(Mission(1, 4)));
    EXPECT_FALSE(Map().HasMissionToHighlight(Mission(2, 1)));
    EXPECT_FALSE(Map().HasMissionToHighlight(Mission(4, 1))) << "map id and marker id are not swapped";

    // The unknown id is refused before the current highlight is replaced.
    EXPECT_THROW(Map().SetMissionsToHiglight("no_such_item"), std::out_of_range);
    EXPECT_TRUE(Map().HasMissionToHighlight(Mission(1, 4))) << "a failed call leaves the highlight";

    // 9/9 has no configured mission and is dropped, so three sources give two missions.
    Map().SetMissionsToHiglight({Source(1, 6), Source(1, 5), Source(9, 9)});
    ASSERT_EQ(Map().MissionsToHighlight->size(), 2u);
    EXPECT_EQ(Map().MissionsToHighlight->at(0).MarkerId, 5) << "configuration order, not source order";
    EXPECT_EQ(Map().MissionsToHighlight->at(1).MarkerId, 6);

    // The type is spelled out to choose the list overload, as bare braces could also fit the one
    // taking an item id. An empty list still sets a highlight, unlike ResetHighlight, which leaves
    // no value at all.
    Map().SetMissionsToHiglight(std::vector<SubclassFromMissions>{});
    ASSERT_TRUE(Map().MissionsToHighlight.has_value());
    EXPECT_TRUE(Map().MissionsToHighlight->empty());
    Map().ResetHighlight();
    EXPECT_FALSE(Map().MissionsToHighlight.has_value());
    EXPECT_FALSE(Map().HasMissionToHighlight(Mission(1, 5)));
}

TEST_F(MapCacheTest, AnItemCanBeObtainedFromAnyReachedMarker) {
    const auto& ring = WorldConfigCacheService::Instance().ConsumableItem("ring_1");  // (1, 4) and (2, 1)
    const auto& gold = WorldConfigCacheService::Instance().ConsumableItem("gold");    // no sources
    EXPECT_FALSE(Map().CanObtainItem(ring)) << "no company cached";
    LoadFixture();
    EXPECT_FALSE(Map().CanObtainItem(ring)) << "markers 1 and 2 of map 1 only";
    // Company 2 is already cached, so this merges marker 2/1 into it, which is the second source
    // of ring_1.
    Map().AddMarkers({Company(2, {Marker(2, 1, false)})});
    EXPECT_TRUE(Map().CanObtainItem(ring)) << "reached, not passed, counts";
    EXPECT_FALSE(Map().CanObtainItem(gold));
    Map().ClearCache();
    EXPECT_FALSE(Map().CanObtainItem(ring));
    EXPECT_TRUE(Map().Companies().empty());
}

}  // namespace
