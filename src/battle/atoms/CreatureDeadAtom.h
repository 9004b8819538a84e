#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassSlot.h"

namespace Atoms {

// A creature died.
class CreatureDeadAtom : public Base {
public:
    CreatureDeadAtom() : Base(AtomType::CreatureDead) {}
    // clang-format off
    KESTROM_RECORD(CreatureDeadAtom,
        (SubclassSlot, Target, "target"))
    // clang-format on
};

}  // namespace Atoms
