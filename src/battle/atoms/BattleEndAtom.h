#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// The battle is over.
class BattleEndAtom : public Base {
public:
    BattleEndAtom() : Base(AtomType::BattleEnd) {}
    // clang-format off
    KESTROM_RECORD(BattleEndAtom,
        (bool, Surrender, "surrender"),
        (int, WinnerId, "winner"))
    // clang-format on
};

}  // namespace Atoms
