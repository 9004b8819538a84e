/*
 * Checks that comparing a mission with a source, a mission with a marker, or two markers succeeds
 * only when map id and marker id both agree, by running one table of id pairs through each form.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CoreFixtures.h"
#include "core/caches/MissionsComparer.h"

namespace {

using core_fixtures::Mission;
using core_fixtures::Source;

SubclassMarkers Marker(int mapId, int markerId, bool pass = false) {
    SubclassMarkers marker;
    marker.MapId = mapId;
    marker.MarkerId = markerId;
    marker.Pass = pass;
    return marker;
}

TEST(MissionsComparer, MatchesMapAndMarkerTogether) {
    struct Case {
        int mapId;
        int markerId;
        bool expected;
    };
    // Against the mission 2/7.
    const std::vector<Case> cases = {
        {2, 7, true}, {3, 7, false}, {2, 8, false}, {7, 2, false}, {0, 0, false}};
    const auto mission = Mission(2, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapId << "/" << c.markerId);
        EXPECT_EQ(MissionsComparer::Compare(mission, Source(c.mapId, c.markerId)), c.expected);
        EXPECT_EQ(MissionsComparer::Compare(mission, Marker(c.mapId, c.markerId)), c.expected);
        // The left marker is passed and the right one is not, so the pair 2/7 has to match despite
        // different pass states.
        EXPECT_EQ(MissionsComparer::Compare(Marker(2, 7, true), Marker(c.mapId, c.markerId)), c.expected)
            << "the pass state is not compared";
    }
}

}  // namespace
