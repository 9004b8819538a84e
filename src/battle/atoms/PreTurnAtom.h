#pragma once

#include "battle/atoms/Base.h"

namespace Atoms {

// What happens before a turn; each child's animations end before the next starts.
class PreTurnAtom : public Base {
public:
    PreTurnAtom() : Base(AtomType::PreTurn) {}
};

}  // namespace Atoms
