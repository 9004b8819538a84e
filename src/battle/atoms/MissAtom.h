#pragma once

#include "battle/atoms/SkillAnimationAtom.h"
#include "net/api/RecordFields.h"

#include <string>

namespace Atoms {

// A skill missed its target.
class MissAtom : public SkillAnimationAtom {
public:
    MissAtom() : SkillAnimationAtom(AtomType::Miss) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(MissAtom, SkillAnimationAtom,
        (std::string, Message, "message"))
    // clang-format on
};

}  // namespace Atoms
