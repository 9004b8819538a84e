#pragma once

#include "battle/atoms/SkillAnimationAtom.h"

namespace Atoms {

// Effects are dispelled from a creature.
class DispelAtom : public SkillAnimationAtom {
public:
    DispelAtom() : SkillAnimationAtom(AtomType::Dispel) {}
};

}  // namespace Atoms
