#pragma once

#include "battle/atoms/AtomTriggerType.h"
#include "battle/atoms/AtomType.h"
#include "engine/core/TypeName.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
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

// The atom as the class its type stands for; a class that does not match is a fault of ours.
template <class A>
const A& As(const Base& atom) {
    const auto* typed = dynamic_cast<const A*>(&atom);
    if (!typed)
        throw std::logic_error("an atom of type " + std::string(AtomTypeName(atom.Type)) + " is not a " +
                               engine::TypeName(typeid(A)));
    return *typed;
}

}  // namespace Atoms
