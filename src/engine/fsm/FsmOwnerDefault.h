#pragma once

#include "engine/fsm/FsmTypes.h"

namespace engine {

class Fsm;

// The owner-or-object choice of a target parameter: the machine's own scene object
// (the default) or a chosen one, which may be "none".
class FsmOwnerDefault {
public:
    enum class Option { UseOwner, SpecifyGameObject };

    FsmOwnerDefault() = default;
    static FsmOwnerDefault Owner() { return {}; }
    static FsmOwnerDefault Specify(FsmGameObject object) {
        FsmOwnerDefault o;
        o._option = Option::SpecifyGameObject;
        o._gameObject = std::move(object);
        return o;
    }

    Option OwnerOption() const { return _option; }
    FsmGameObject& GameObjectParameter() { return _gameObject; }
    const FsmGameObject& GameObjectParameter() const { return _gameObject; }

    // The object this target names for that machine; null when none or destroyed.
    GameObject* Resolve(const Fsm& fsm) const;

private:
    Option _option = Option::UseOwner;
    FsmGameObject _gameObject;
};

}  // namespace engine
