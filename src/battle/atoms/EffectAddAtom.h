#pragma once

#include "battle/atoms/SkillAnimationAtom.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <string>
#include <vector>

namespace Atoms {

// An effect is put on a creature; later modify and end atoms name it by UId.
class EffectAddAtom : public SkillAnimationAtom {
public:
    EffectAddAtom() : SkillAnimationAtom(AtomType::EffectAdd) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(EffectAddAtom, SkillAnimationAtom,
        (int, Count, "count"),
        (std::vector<SubclassDescription>, Description, "description"),
        (std::string, EffectType, "type"),
        (std::string, Icon, "icon"),
        (bool, IsSkill, "is_skill"),
        (int, Turns, "turns"),
        (int, UId, "unique_id"),
        (std::string, Category, "category"))
    // clang-format on

protected:
    explicit EffectAddAtom(AtomType type) : SkillAnimationAtom(type) {}
};

}  // namespace Atoms
