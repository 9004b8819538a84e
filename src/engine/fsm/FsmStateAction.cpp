/*
 * Connects an action to its machine through _fsm, which may be null: Machine then throws, Owner
 * gives null, SendEvent does nothing and LogWarning falls back to the type name.
 */
#include "engine/fsm/FsmStateAction.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/fsm/Fsm.h"

namespace engine {

void FsmStateAction::Finish() {
    // Only raises the flag; no event is sent from here.
    _finished = true;
}

Fsm& FsmStateAction::Machine() const {
    if (!_fsm) throw std::logic_error("action " + _typeName + " belongs to no machine");
    return *_fsm;
}

GameObject* FsmStateAction::Owner() const {
    return _fsm ? _fsm->Owner() : nullptr;
}

void FsmStateAction::SendEvent(const FsmEvent& event) const {
    if (!event.IsNone() && _fsm) _fsm->SendOwnEvent(event.Name());
}

void FsmStateAction::LogWarning(std::string_view text) const {
    Debug::LogWarning((_fsm ? _fsm->Describe(this) : _typeName) + ": " + std::string(text));
}

}  // namespace engine
