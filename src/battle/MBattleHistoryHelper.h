#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassDescription.h"

// The battle history's state of the current battle: its own record of every creature on
// the field (whose health the log moves as damage and heals are logged) and the
// descriptions of the scrolls. Emptied when a battle scene starts, filled from the
// battle's first state.
class MBattleHistoryHelper : public engine::Singleton<MBattleHistoryHelper> {
public:
    // By scroll id (and the fatigue item's id).
    std::map<std::string, std::vector<SubclassDescription>> Scrolls;
    // By slot key.
    std::map<std::string, SubclassBattleCreatures> PetsInfo;

    void ClearAll();
    // Copies every creature of every side (a slot taken twice keeps the later creature,
    // with a warning), then the scroll descriptions and the fatigue item's.
    void Init(const BattleBattleOnConnectResponse& initInfo, bool clear);
    // Tracks the creature under its slot key; one already there is replaced, with a warning.
    void AddPet(const SubclassBattleCreatures& pet);
    void RemovePet(const SubclassBattleCreatures& pet);

    // The logged record of the creature in the slot; null when none is tracked there.
    SubclassBattleCreatures* FindPet(const std::string& slotKey);

private:
    friend class engine::Singleton<MBattleHistoryHelper>;
    MBattleHistoryHelper() = default;

    void Track(const std::string& slotKey, SubclassBattleCreatures pet);
};
