#pragma once

#include "battle/atoms/HealAtom.h"
#include "net/api/RecordFields.h"

#include <string>

namespace Atoms {

// A heal with its healer as text.
class HealTargetAtom : public HealAtom {
public:
    HealTargetAtom() : HealAtom(AtomType::HealTarget) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(HealTargetAtom, HealAtom,
        (std::string, AttackerId, "attacker"))
    // clang-format on
};

}  // namespace Atoms
