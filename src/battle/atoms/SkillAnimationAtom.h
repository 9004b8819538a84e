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

}  // namespace Atoms
