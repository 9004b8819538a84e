/*
 * Stores creature records by id and announces each change, and keeps battle line-ups in
 * DataStorageService under a key derived from the mission.
 */
#include "core/caches/CreaturesCacheService.h"

#include "core/storage/DataStorageService.h"

void CreaturesCacheService::SetOrAddNewCreatures(const std::vector<SubclassCreaturesTownInfo>& creatures) {
    for (const auto& creature : creatures) CreaturesCache.Set(creature.Id, creature);
    // Raised once after the whole batch, so subscribers see all of it; an empty batch raises it
    // too.
    _onChanged.Raise();
}

void CreaturesCacheService::SetOrAddNewCreature(const SubclassCreaturesTownInfo& creature) {
    CreaturesCache.Set(creature.Id, creature);
    _onChanged.Raise();
}

std::string CreaturesCacheService::TeamKey(const SubclassMissions* mission) {
    if (!mission) return PVP_TEAM_KEY;
    // Map 1 with marker 23 gives "p1m23" and map 12 with marker 3 gives "p12m3", so the letters
    // keep them apart.
    return "p" + std::to_string(mission->MapId) + "m" + std::to_string(mission->MarkerId);
}

std::vector<std::string> CreaturesCacheService::GetPvETeamCache(const SubclassMissions* mission) {
    return DataStorageService::Instance().Get<std::vector<std::string>>(TeamKey(mission), {}, false);
}

void CreaturesCacheService::SaveTeamCache(const SubclassMissions* mission,
                                          const std::vector<std::string>& team) {
    DataStorageService::Instance().Set(TeamKey(mission), team, false);
}
