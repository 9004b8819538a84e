#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"

namespace Atoms {

// The spell book became available or not.
class ChangeSpellBookStateAtom : public Base {
public:
    ChangeSpellBookStateAtom() : Base(AtomType::ChangeSpellBookState) {}
    // clang-format off
    KESTROM_RECORD(ChangeSpellBookStateAtom,
        (bool, IsEnabled, "enabled"))
    // clang-format on
};

}  // namespace Atoms
