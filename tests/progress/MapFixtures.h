#pragma once

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/caches/MapCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "devserver/Fixtures.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileMapGetResponse.h"
#include "net/api/RecordJson.h"
#include "net/api/WorldConfigResponse.h"
#include "progress/MapMarker.h"
#include "progress/MapScene.h"
#include "support/TestHost.h"

// The stand-in server's campaign: its map answer in the map cache and its world in the
// configuration cache, and the map scene as the client builds it.
namespace map_fixtures {

inline const devserver::Fixtures& Data() {
    static const devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
    return data;
}

inline std::vector<SubclassCompany> Campaign() {
    return BaseResponse::Parse<ProfileMapGetResponse>(*Data().Answer("profile.map.get")).Company;
}

inline void FillCaches() {
    WorldConfigCacheService::Instance().SetCache(
        RecordJson::FromJson<WorldConfigResponse>(boost::json::parse(Data().WorldText())));
    MapCacheService::Instance().AddMarkers(Campaign());
}

inline MapMarker* Marker(int mapId, int markerId) {
    engine::GameObject* object =
        engine::GameObject::Find("MapMarker_" + std::to_string(mapId) + "." + std::to_string(markerId));
    return object ? object->GetComponent<MapMarker>() : nullptr;
}

// Which look a marker view shows: "current", "default", "disabled" (or "?" for none or several).
inline std::string LookOf(const MapMarker& marker) {
    const bool current = marker.CurrentObject()->activeSelf();
    const bool fallback = marker.DefaultObject()->activeSelf();
    const bool disabled = marker.DisabledObject()->activeSelf();
    if (current + fallback + disabled != 1) return "?";
    return current ? "current" : fallback ? "default" : "disabled";
}

}  // namespace map_fixtures
