#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"

#include <string>

namespace Atoms {

// A player's turn ended; the user id comes as text.
class PlayerTurnEndAtom : public Base {
public:
    PlayerTurnEndAtom() : Base(AtomType::PlayerTurnEnd) {}
    // clang-format off
    KESTROM_RECORD(PlayerTurnEndAtom,
        (std::string, UserId, "player"))
    // clang-format on
};

}  // namespace Atoms
