#pragma once

#include "battle/atoms/Base.h"

namespace Atoms {

// What happens after a turn; each child's animations end before the next starts.
class PostTurnAtom : public Base {
public:
    PostTurnAtom() : Base(AtomType::PostTurn) {}
};

}  // namespace Atoms
