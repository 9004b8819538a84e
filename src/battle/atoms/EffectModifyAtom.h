#pragma once

#include "battle/atoms/EffectAddAtom.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// An effect instance changed.
class EffectModifyAtom : public EffectAddAtom {
public:
    EffectModifyAtom() : EffectAddAtom(AtomType::EffectModify) {}
    // clang-format off
    KESTROM_DERIVED_RECORD(EffectModifyAtom, EffectAddAtom,
        (bool, Stacked, "stacked"))
    // clang-format on
};

}  // namespace Atoms
