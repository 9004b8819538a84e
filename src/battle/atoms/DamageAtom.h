#pragma once

#include "battle/atoms/SkillAnimationAtom.h"
#include "net/api/RecordFields.h"

#include <string>

namespace Atoms {

// Damage lands on a creature. ValueText, when not empty, is a localization key shown
// instead of the number.
class DamageAtom : public SkillAnimationAtom {
public:
    DamageAtom() : SkillAnimationAtom(AtomType::Damage) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(DamageAtom, SkillAnimationAtom,
        (std::string, DamageType, "type"),
        (int, Value, "value"),
        (std::string, ValueText, "value_text"),
        (bool, IsCritical, "is_critical"),
        (bool, IsSkill, "is_skill"))
    // clang-format on

protected:
    explicit DamageAtom(AtomType type) : SkillAnimationAtom(type) {}
};

}  // namespace Atoms
