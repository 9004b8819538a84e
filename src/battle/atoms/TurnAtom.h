#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// A player's turn begins, with that player's mana.
class TurnAtom : public Base {
public:
    TurnAtom() : Base(AtomType::Turn) {}
    // clang-format off
    KESTROM_RECORD(TurnAtom,
        (int, UserId, "player"),
        (int, Mana, "mana"),
        (int, ManaMax, "mana_max"))
    // clang-format on

protected:
    explicit TurnAtom(AtomType type) : Base(type) {}
};

}  // namespace Atoms
