#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTransition.h"

namespace engine {

class Fsm;

// A state of a machine: its actions, run in order, and the transitions out of it. Adding
// to a state of a machine has the machine checked again on its next start; an action added
// to a running machine's state is bound to its variables at once.
class FsmState {
public:
    explicit FsmState(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    FsmStateAction& AddAction(std::unique_ptr<FsmStateAction> action);
    const std::vector<std::unique_ptr<FsmStateAction>>& Actions() const { return _actions; }

    void AddTransition(std::string eventName, std::string toState);
    const std::vector<FsmTransition>& Transitions() const { return _transitions; }
    // The first transition on that event, or null.
    const FsmTransition* FindTransition(std::string_view eventName) const;

    // A deep copy, actions included.
    std::unique_ptr<FsmState> Clone() const;

private:
    friend class Fsm;
    std::string _name;
    Fsm* _machine = nullptr;
    std::vector<std::unique_ptr<FsmStateAction>> _actions;
    std::vector<FsmTransition> _transitions;
};

}  // namespace engine
