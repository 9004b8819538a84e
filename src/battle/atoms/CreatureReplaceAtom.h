#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassBattleCreatures.h"

namespace Atoms {

// A creature takes the slot named in its own record.
class CreatureReplaceAtom : public Base {
public:
    CreatureReplaceAtom() : Base(AtomType::CreatureReplace) {}
    // clang-format off
    KESTROM_RECORD(CreatureReplaceAtom,
        (SubclassBattleCreatures, Creature, "creature"))
    // clang-format on
};

}  // namespace Atoms
