#pragma once

#include "engine/core/Visitor.h"
#include "engine/fsm/Fsm.h"

namespace engine {

// Shows the engine's visitor every object reference a machine holds, in a fixed order:
// its variables (arrays element by element), then each state's actions' literal
// parameters. Copies of a machine list theirs in the same order, so a copy of a tree can
// point them at the copied objects.
class FsmReferenceWalker {
public:
    static void Walk(Fsm& fsm, Visitor& visitor);
};

}  // namespace engine
