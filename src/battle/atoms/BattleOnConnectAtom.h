#pragma once

#include "battle/atoms/Base.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// A whole battle description, as the connect answer gives it.
class BattleOnConnectAtom : public Base {
public:
    BattleOnConnectAtom() : Base(AtomType::BattleOnConnect) {}
    // clang-format off
    KESTROM_RECORD(BattleOnConnectAtom,
        (BattleBattleOnConnectResponse, Response, "data"))
    // clang-format on
};

}  // namespace Atoms
