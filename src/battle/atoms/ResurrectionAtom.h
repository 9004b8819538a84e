#pragma once

#include "battle/atoms/SkillAnimationAtom.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// A creature comes back.
class ResurrectionAtom : public SkillAnimationAtom {
public:
    ResurrectionAtom() : SkillAnimationAtom(AtomType::Resurrection) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(ResurrectionAtom, SkillAnimationAtom,
        (float, Value, "value"))
    // clang-format on
};

}  // namespace Atoms
