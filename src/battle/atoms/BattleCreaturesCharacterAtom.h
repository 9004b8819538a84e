#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassBattleCreatures.h"

#include <vector>

namespace Atoms {

// Creatures whose battle characteristics changed.
class BattleCreaturesCharacterAtom : public Base {
public:
    BattleCreaturesCharacterAtom() : Base(AtomType::BattleCreatureCharacter) {}
    // clang-format off
    KESTROM_RECORD(BattleCreaturesCharacterAtom,
        (std::vector<SubclassBattleCreatures>, BattleCreatures, "battle_creatures"))
    // clang-format on
};

}  // namespace Atoms
