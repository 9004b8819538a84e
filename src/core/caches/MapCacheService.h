#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "net/api/SubclassCompany.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassFromMissions.h"
#include "net/api/SubclassMarkers.h"
#include "net/api/SubclassMissions.h"
#include "rx/Observable.h"
#include "rx/Subject.h"

// The player's progress on the mission map: the opened companies with their markers,
// merged from the server's answers and pushes, with a stream of new companies and one of
// merged markers; and the missions the map should highlight. Main thread only.
class MapCacheService : public engine::Singleton<MapCacheService> {
public:
    std::map<int, SubclassCompany>& Companies() { return _companies; }
    const std::map<int, SubclassCompany>& Companies() const { return _companies; }

    // Every event is raised right after its own change, before the next one is merged.
    void AddMarkers(const std::vector<SubclassCompany>& companies);
    rx::Observable<SubclassCompany> OnCompanyAddedAsObservable() const {
        return _onCompanyAddedSubject.AsObservable();
    }
    rx::Observable<SubclassMarkers> OnMarkerAddedOrChangedAsObservable() const {
        return _onMarkerAddedOrChangedSubject.AsObservable();
    }
    void ClearCache() { _companies.clear(); }

    // Throws std::out_of_range for an item the configuration does not hold; the highlight
    // is then unchanged.
    void SetMissionsToHiglight(const std::string& itemId);
    void SetMissionsToHiglight(const std::vector<SubclassFromMissions>& locations);
    bool HasMissionToHighlight(const SubclassMissions& mission) const;
    void ResetHighlight() { MissionsToHighlight.reset(); }
    bool CanObtainItem(const SubclassConsumableItems& item) const;

    // None: nothing to highlight.
    std::optional<std::vector<SubclassMissions>> MissionsToHighlight;

private:
    friend class engine::Singleton<MapCacheService>;
    MapCacheService() = default;

    std::map<int, SubclassCompany> _companies;
    rx::Subject<SubclassCompany> _onCompanyAddedSubject;
    rx::Subject<SubclassMarkers> _onMarkerAddedOrChangedSubject;
};
