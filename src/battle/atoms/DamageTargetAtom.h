#pragma once

#include "battle/atoms/DamageAtom.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// Damage with the creature that dealt it.
class DamageTargetAtom : public DamageAtom {
public:
    DamageTargetAtom() : DamageAtom(AtomType::DamageTarget) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(DamageTargetAtom, DamageAtom,
        (SubclassSlot, Attacker, "attacker"))
    // clang-format on
};

}  // namespace Atoms
