/*
 * Merges company and marker progress into a map keyed by company id and announces each merged
 * change to subscribers as it happens. Separately it picks the configured missions to highlight
 * from an item's mission sources, and answers whether a mission is highlighted or an item can be
 * obtained. Both answers match on the pair of map id and marker id.
 */
#include "core/caches/MapCacheService.h"

#include <algorithm>

#include "core/caches/MissionsComparer.h"
#include "core/caches/WorldConfigCacheService.h"

void MapCacheService::AddMarkers(const std::vector<SubclassCompany>& companies) {
    for (const auto& company : companies) {
        auto found = _companies.find(company.Id);
        if (found == _companies.end()) {
            // Stores the company whole. Its markers are not announced one by one, so subscribers
            // read them from the company event.
            _companies.emplace(company.Id, company);
            _onCompanyAddedSubject.OnNext(company);
            continue;
        }
        found->second.IsDebugRepeated = company.IsDebugRepeated;
        for (const auto& marker : company.Markers) {
            // Look the company up again: a subscriber may have changed the cache meanwhile.
            auto held = _companies.find(company.Id);
            if (held == _companies.end()) break;
            auto& markers = held->second.Markers;
            auto same = std::find_if(markers.begin(), markers.end(),
                                     [&](const SubclassMarkers& m) { return m.MarkerId == marker.MarkerId; });
            // Within a company the marker id alone identifies a marker. A known marker takes over
            // only Pass; its other fields keep their held values.
            if (same != markers.end()) {
                same->Pass = marker.Pass;
            } else {
                markers.push_back(marker);
            }
            _onMarkerAddedOrChangedSubject.OnNext(marker);
        }
    }
}

void MapCacheService::SetMissionsToHiglight(const std::string& itemId) {
    SetMissionsToHiglight(WorldConfigCacheService::Instance().ConsumableItem(itemId).FromMissions);
}

void MapCacheService::SetMissionsToHiglight(const std::vector<SubclassFromMissions>& locations) {
    std::vector<SubclassMissions> missions;
    for (const auto& mission : WorldConfigCacheService::Instance().Cache().Missions) {
        const bool named = std::any_of(
            locations.begin(), locations.end(),
            [&](const SubclassFromMissions& source) { return MissionsComparer::Compare(mission, source); });
        if (named) missions.push_back(mission);
    }
    // No match still leaves a set but empty list, which highlights nothing, just as an unset one
    // does.
    MissionsToHighlight = std::move(missions);
}

bool MapCacheService::HasMissionToHighlight(const SubclassMissions& mission) const {
    if (!MissionsToHighlight) return false;
    return std::any_of(MissionsToHighlight->begin(), MissionsToHighlight->end(),
                       [&](const SubclassMissions& m) {
                           return m.MapId == mission.MapId && m.MarkerId == mission.MarkerId;
                       });
}

// Pass plays no part: holding a marker that one of the item's sources names is enough. An item
// without sources gives false.
bool MapCacheService::CanObtainItem(const SubclassConsumableItems& item) const {
    for (const auto& [id, company] : _companies)
        for (const auto& marker : company.Markers)
            for (const auto& source : item.FromMissions)
                if (marker.MapId == source.MapId && marker.MarkerId == source.MissionId) return true;
    return false;
}
