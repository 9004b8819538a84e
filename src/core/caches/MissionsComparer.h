/*
 * Matches missions, item sources and markers by map id together with marker id, without using any
 * other field.
 */
#pragma once

#include "net/api/SubclassFromMissions.h"
#include "net/api/SubclassMarkers.h"
#include "net/api/SubclassMissions.h"

// How a configured mission, an item's mission source and a map marker are matched.
class MissionsComparer {
public:
    // A source names the marker in MissionId: map 3, marker 12 matches a source with MapId 3 and
    // MissionId 12.
    static bool Compare(const SubclassMissions& mission, const SubclassFromMissions& fromMission) {
        return mission.MapId == fromMission.MapId && mission.MarkerId == fromMission.MissionId;
    }
    static bool Compare(const SubclassMissions& mission, const SubclassMarkers& marker) {
        return mission.MapId == marker.MapId && mission.MarkerId == marker.MarkerId;
    }
    static bool Compare(const SubclassMarkers& marker1, const SubclassMarkers& marker2) {
        return marker1.MapId == marker2.MapId && marker1.MarkerId == marker2.MarkerId;
    }
};
