#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassSlot.h"

namespace Atoms {

// An effect instance ended.
class EffectEndAtom : public Base {
public:
    EffectEndAtom() : Base(AtomType::EffectEnd) {}
    // clang-format off
    KESTROM_RECORD(EffectEndAtom,
        (SubclassSlot, Target, "target"),
        (int, UId, "uid"))
    // clang-format on
};

}  // namespace Atoms
