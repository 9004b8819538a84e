#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"

#include <string>

namespace Atoms {

// A tutorial splash to show.
class SplashAtom : public Base {
public:
    SplashAtom() : Base(AtomType::Splash) {}
    // clang-format off
    KESTROM_RECORD(SplashAtom,
        (std::string, SplashId, "splash_id"))
    // clang-format on
};

}  // namespace Atoms
