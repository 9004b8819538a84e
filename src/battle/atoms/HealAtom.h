#pragma once

#include "battle/atoms/SkillAnimationAtom.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// A creature is healed.
class HealAtom : public SkillAnimationAtom {
public:
    HealAtom() : SkillAnimationAtom(AtomType::Heal) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(HealAtom, SkillAnimationAtom,
        (int, Value, "value"),
        (SubclassSlot, Healer, "healer"),
        (bool, IsSkill, "is_skill"))
    // clang-format on

protected:
    explicit HealAtom(AtomType type) : SkillAnimationAtom(type) {}
};

}  // namespace Atoms
