/*
 * Grows, searches and copies one state, telling its machine, if it has one, about each addition.
 */
#include "engine/fsm/FsmState.h"

#include <stdexcept>

#include "engine/fsm/Fsm.h"

namespace engine {

FsmStateAction& FsmState::AddAction(std::unique_ptr<FsmStateAction> action) {
    if (!action) throw std::invalid_argument("state " + _name + ": null action");
    _actions.push_back(std::move(action));
    if (_machine) {
        // The action is already in the list when Adopt runs, so a throw must take it out again or
        // the state would keep an action its machine refused.
        try {
            _machine->Adopt(*_actions.back());
        } catch (...) {
            _actions.pop_back();
            throw;
        }
    }
    return *_actions.back();
}

void FsmState::AddTransition(std::string eventName, std::string toState) {
    _transitions.push_back({std::move(eventName), std::move(toState)});
    if (_machine) _machine->Changed();
}

const FsmTransition* FsmState::FindTransition(std::string_view eventName) const {
    // Insertion order decides: with GO to A added before GO to B, GO leads to A.
    for (const auto& t : _transitions)
        if (t.eventName == eventName) return &t;
    return nullptr;
}

std::unique_ptr<FsmState> FsmState::Clone() const {
    // The copy's _machine stays null, so it belongs to no machine yet.
    auto copy = std::make_unique<FsmState>(_name);
    for (const auto& action : _actions) copy->_actions.push_back(action->Clone());
    copy->_transitions = _transitions;
    return copy;
}

}  // namespace engine
