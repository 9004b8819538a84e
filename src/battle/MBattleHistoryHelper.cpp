/*
 * Keeps two lookup maps for the battle history, creatures by slot string and descriptions by
 * scroll id. Init fills both from the connect reply; AddPet and RemovePet then follow changes on
 * the field. Init and AddPet store creatures through Track, so a slot holds one creature at a
 * time.
 */
#include "battle/MBattleHistoryHelper.h"

#include <stdexcept>
#include <utility>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/Debug.h"
#include "net/api/SubclassSlotExt.h"

namespace {

// Wraps plain text as a list with one single-key description, the form Scrolls holds.
std::vector<SubclassDescription> DescriptionOf(const std::string& text) {
    SubclassDescription description;
    description.Key.push_back(text);
    return {std::move(description)};
}

}  // namespace

void MBattleHistoryHelper::ClearAll() {
    Scrolls.clear();
    PetsInfo.clear();
}

void MBattleHistoryHelper::Init(const BattleBattleOnConnectResponse& initInfo, bool clear) {
    // Only the creatures are dropped; scrolls from before stay until overwritten or until
    // ClearAll.
    if (clear) PetsInfo.clear();
    for (const auto& player : initInfo.PlayerData)
        for (const auto& creature : player.BattleCreatures)
            Track(SubclassSlotExt::ToSlotString(*creature.Slot), creature);
    for (const auto& player : initInfo.PlayerData) {
        // A side without battle control has no scrolls to add, though its creatures are already
        // tracked above.
        if (!player.BattleControl) continue;
        for (const auto& scroll : player.BattleControl->BattleScrolls)
            Scrolls[scroll.ScrollId] = DescriptionOf(scroll.Description);
    }
    try {
        const auto& fatigue = WorldConfigCacheService::Instance().ConsumableItem("fatigue");
        Scrolls[fatigue.Id] = DescriptionOf(fatigue.Description);
    } catch (const std::out_of_range&) {
        engine::Debug::LogWarning("[BattleHistory] the world configuration has no item \"fatigue\"");
    }
}

void MBattleHistoryHelper::AddPet(const SubclassBattleCreatures& pet) {
    Track(SubclassSlotExt::ToSlotString(*pet.Slot), pet);
}

void MBattleHistoryHelper::RemovePet(const SubclassBattleCreatures& pet) {
    // Erases whatever creature the slot holds now; an empty slot is no error.
    PetsInfo.erase(SubclassSlotExt::ToSlotString(*pet.Slot));
}

// The pointer leads into the map, so changes made through it are kept. It is valid until that slot
// is erased or the map is cleared.
SubclassBattleCreatures* MBattleHistoryHelper::FindPet(const std::string& slotKey) {
    const auto found = PetsInfo.find(slotKey);
    return found == PetsInfo.end() ? nullptr : &found->second;
}

// Takes the creature by value, so the stored record is separate from the caller's.
void MBattleHistoryHelper::Track(const std::string& slotKey, SubclassBattleCreatures pet) {
    if (PetsInfo.contains(slotKey))
        engine::Debug::LogWarning("[BattleHistory] slot " + slotKey +
                                  " taken twice, the later creature is kept");
    PetsInfo.insert_or_assign(slotKey, std::move(pet));
}
