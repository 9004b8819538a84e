#include "engine/fsm/FsmState.h"

#include <stdexcept>

namespace engine {

FsmStateAction& FsmState::AddAction(std::unique_ptr<FsmStateAction> action) {
    if (!action) throw std::invalid_argument("state " + _name + ": null action");
    _actions.push_back(std::move(action));
    return *_actions.back();
}

void FsmState::AddTransition(std::string eventName, std::string toState) {
    _transitions.push_back({std::move(eventName), std::move(toState)});
}

const FsmTransition* FsmState::FindTransition(std::string_view eventName) const {
    for (const auto& t : _transitions)
        if (t.eventName == eventName) return &t;
    return nullptr;
}

std::unique_ptr<FsmState> FsmState::Clone() const {
    auto copy = std::make_unique<FsmState>(_name);
    for (const auto& action : _actions) copy->_actions.push_back(action->Clone());
    copy->_transitions = _transitions;
    return copy;
}

}  // namespace engine
