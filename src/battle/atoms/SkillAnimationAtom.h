#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassSlot.h"

#include <string>

namespace Atoms {

// One result of a skill or scroll on one creature. The player groups a cast's children
// of this family by Id to learn its targets.
class SkillAnimationAtom : public Base {
public:
    // clang-format off
    KESTROM_RECORD(SkillAnimationAtom,
        (std::string, Id, "id"),
        (SubclassSlot, Target, "target"))
    // clang-format on

protected:
    explicit SkillAnimationAtom(AtomType type) : Base(type) {}
};

// The types of this family (the parser makes each one a SkillAnimationAtom): the results of
// a cast on one creature. A cast's targets are its children of these types; the history
// logs a reaction for each but Resurrection.
constexpr bool IsSkillAnimation(AtomType type) {
    switch (type) {
        case AtomType::Damage:
        case AtomType::DamageTarget:
        case AtomType::Heal:
        case AtomType::HealTarget:
        case AtomType::EffectAdd:
        case AtomType::EffectModify:
        case AtomType::Dispel:
        case AtomType::Resurrection:
        case AtomType::Miss:
            return true;
        default:
            return false;
    }
}

}  // namespace Atoms
