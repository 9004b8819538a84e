#pragma once

#include "battle/atoms/AtomTriggerType.h"
#include "battle/atoms/AtomType.h"

#include <memory>
#include <vector>

namespace Atoms {

// The root of every battle atom: one fact of the battle, with the facts it caused as its
// children. Type is fixed by the concrete class and decides how the atom is played.
class Base {
public:
    virtual ~Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // In document order; never null, empty when the server sent none.
    std::vector<std::shared_ptr<Base>> ChildAtoms;
    AtomTriggerType TriggerType = AtomTriggerType::Instant;
    const AtomType Type;

protected:
    explicit Base(AtomType type) : Type(type) {}
};

}  // namespace Atoms
