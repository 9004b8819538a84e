#pragma once

#include "battle/atoms/Base.h"

namespace Atoms {

// The battle begins.
class BattleStartAtom : public Base {
public:
    BattleStartAtom() : Base(AtomType::BattleStart) {}
};

}  // namespace Atoms
