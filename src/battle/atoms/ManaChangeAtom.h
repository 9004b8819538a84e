#pragma once

#include "battle/atoms/TurnAtom.h"

namespace Atoms {

// A player's mana changed.
class ManaChangeAtom : public TurnAtom {
public:
    ManaChangeAtom() : TurnAtom(AtomType::ManaChange) {}
};

}  // namespace Atoms
