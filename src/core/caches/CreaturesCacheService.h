#pragma once

#include <string>
#include <vector>

#include "core/collections/OrderedDictionary.h"
#include "engine/core/Singleton.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "net/api/SubclassMissions.h"
#include "rx/Event.h"

// The player's owned creatures by id, and the battle line-up last chosen per mission and
// for the arena, kept in the player's client data.
class CreaturesCacheService : public engine::Singleton<CreaturesCacheService> {
public:
    static constexpr const char* PVP_TEAM_KEY = "PVP";

    // Enumerates in the order ids first entered it; a replaced record keeps its place.
    Extensions::OrderedDictionary<std::string, SubclassCreaturesTownInfo> CreaturesCache;
    // Raised after creatures were stored.
    const rx::Event<>& OnChanged() const { return _onChanged; }

    void ClearCache() { CreaturesCache.Clear(); }
    void SetOrAddNewCreatures(const std::vector<SubclassCreaturesTownInfo>& creatures);
    void SetOrAddNewCreature(const SubclassCreaturesTownInfo& creature);

    // "p{map}m{marker}" for a mission, "PVP" without one.
    static std::string TeamKey(const SubclassMissions* mission);
    static std::vector<std::string> GetPvETeamCache(const SubclassMissions* mission);
    static std::vector<std::string> GetPvpTeamCache() { return GetPvETeamCache(nullptr); }
    static void SaveTeamCache(const SubclassMissions* mission, const std::vector<std::string>& team);

private:
    friend class engine::Singleton<CreaturesCacheService>;
    CreaturesCacheService() = default;

    rx::Event<> _onChanged;
};
