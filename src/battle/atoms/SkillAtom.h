#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassSlot.h"

#include <string>

namespace Atoms {

// A creature casts a skill; its results are its children.
class SkillAtom : public Base {
public:
    SkillAtom() : Base(AtomType::Skill) {}
    // clang-format off
    KESTROM_RECORD(SkillAtom,
        (SubclassSlot, Attacker, "attacker"),
        (std::string, SkillId, "skill_id"),
        (int, SkillIndex, "skill_index"),
        (SubclassSlot, Target, "skill_target"))
    // clang-format on
};

}  // namespace Atoms
