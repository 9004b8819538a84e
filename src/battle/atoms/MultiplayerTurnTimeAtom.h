#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// The turn timer of a player-against-player battle.
class MultiplayerTurnTimeAtom : public Base {
public:
    MultiplayerTurnTimeAtom() : Base(AtomType::MultiplayerTurnTime) {}
    // clang-format off
    KESTROM_RECORD(MultiplayerTurnTimeAtom,
        (int, Value, "current"),
        (int, Max, "max"))
    // clang-format on
};

}  // namespace Atoms
