#pragma once

#include <string>

#include "net/api/BaseResponse.h"
#include "net/api/RecordJson.h"
#include "net/api/WorldConfigResponse.h"
#include "support/RecordFixture.h"

// The shared record fixtures, read as the records the caches are filled with.
namespace core_fixtures {

// An answer of tests/fixtures/records/<file>: the RESULT's positional arguments under `name`.
template <class T>
T Answer(const std::string& file, const std::string& name) {
    return BaseResponse::Parse<T>(LoadRecordFixture(file).as_object().at(name));
}

// A player-topic payload (a plain object) under `name`.
template <class T>
T Event(const std::string& file, const std::string& name) {
    return RecordJson::FromJson<T>(LoadRecordFixture(file).as_object().at(name));
}

inline WorldConfigResponse WorldConfig() {
    return RecordJson::FromJson<WorldConfigResponse>(LoadRecordFixture("world_config.json"));
}

// A mission or a mission reference by its map and marker, for the look-up and highlight rules.
inline SubclassMissions Mission(int mapId, int markerId) {
    SubclassMissions mission;
    mission.MapId = mapId;
    mission.MarkerId = markerId;
    return mission;
}

inline SubclassFromMissions Source(int mapId, int missionId) {
    SubclassFromMissions source;
    source.MapId = mapId;
    source.MissionId = missionId;
    return source;
}

}  // namespace core_fixtures
