#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassSlot.h"

#include <string>

namespace Atoms {

// A scroll is used; its results are its children.
class ScrollAtom : public Base {
public:
    ScrollAtom() : Base(AtomType::Scroll) {}
    // clang-format off
    KESTROM_RECORD(ScrollAtom,
        (std::string, ScrollId, "scroll_id"),
        (int, ScrollIndex, "scroll_index"),
        (SubclassSlot, ScrollTarget, "scroll_target"),
        (SubclassSlot, Attacker, "attacker"))
    // clang-format on
};

}  // namespace Atoms
