#pragma once

#include "battle/atoms/Base.h"

namespace Atoms {

// The battle was restarted.
class BattleRestartAtom : public Base {
public:
    BattleRestartAtom() : Base(AtomType::BattleRestart) {}
};

}  // namespace Atoms
