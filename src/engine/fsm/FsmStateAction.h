#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/fsm/FsmEvent.h"

namespace engine {

class Fsm;
class FsmParameterVisitor;
class GameObject;

// The base of every action a state runs. The machine calls Reset once when the action is
// made (it sets the parameters' defaults), OnEnter when the state is entered, OnUpdate
// every frame while the state is active and the action has not finished, and OnExit
// when the state is left. An action marks itself finished with Finish; when every
// action of the state has finished, the machine sends itself "FINISHED".
class FsmStateAction {
public:
    virtual ~FsmStateAction() = default;

    virtual void Reset() {}
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnExit() {}

    // A fault in how the action is set up, as a designer would be told; empty when none.
    virtual std::string ErrorCheck() const { return {}; }

    // Lists the parameters by field name, for loading, binding and copying.
    virtual void VisitParameters(FsmParameterVisitor& visitor) { (void)visitor; }

    virtual std::unique_ptr<FsmStateAction> Clone() const = 0;

    void Finish();
    bool Finished() const { return _finished; }

    // The type name the action was registered under (empty for actions made in code).
    const std::string& TypeName() const { return _typeName; }
    void SetTypeName(std::string name) { _typeName = std::move(name); }

    // Only valid while the action belongs to a machine.
    Fsm& Machine() const;
    bool HasMachine() const { return _fsm != nullptr; }
    // The machine's own scene object (null when the machine has none).
    GameObject* Owner() const;

    // Sends the event to the action's own machine as the state's own (see Fsm); a "none"
    // event does nothing.
    void SendEvent(const FsmEvent& event) const;
    // A warning line that names the machine, the state and the action.
    void LogWarning(std::string_view text) const;

protected:
    FsmStateAction() = default;
    FsmStateAction(const FsmStateAction& other) : _typeName(other._typeName) {}
    FsmStateAction& operator=(const FsmStateAction&) = delete;

private:
    friend class Fsm;
    Fsm* _fsm = nullptr;
    bool _finished = false;
    bool _entered = false;
    std::uint64_t _entry = 0;  // the machine's state entry this action joined
    std::string _typeName;
};

// Gives an action its Clone from its copy constructor.
template <class Derived>
class FsmAction : public FsmStateAction {
public:
    std::unique_ptr<FsmStateAction> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
