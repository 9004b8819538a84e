#pragma once

#include "battle/atoms/Base.h"

namespace Atoms {

// Deaths shown later.
class CreatureDeadLateAtom : public Base {
public:
    CreatureDeadLateAtom() : Base(AtomType::CreatureDeadLater) {}
};

}  // namespace Atoms
