#include "engine/fsm/StateMachine.h"

#include "engine/fsm/FsmReferenceWalker.h"

namespace engine {

StateMachine::Holder::Holder() : machine(std::make_unique<Fsm>()) {}
StateMachine::Holder::Holder(const Holder& other) : machine(other.machine->Clone()) {}
StateMachine::Holder& StateMachine::Holder::operator=(const Holder& other) {
    if (this != &other) machine = other.machine->Clone();
    return *this;
}

StateMachine::StateMachine() = default;
StateMachine::~StateMachine() = default;

void StateMachine::SetFsm(std::unique_ptr<Fsm> machine) {
    if (!machine) machine = std::make_unique<Fsm>();
    const std::uint64_t call = ++_replacements;
    _fsm.machine->Stop();
    if (call != _replacements) {
        // An exit of the old machine replaced it meanwhile: that later call stands, and
        // this machine is never started.
        _retired.push_back(std::move(machine));
        return;
    }
    _retired.push_back(std::move(_fsm.machine));
    _fsm.machine = std::move(machine);
    _fsm.machine->SetOwner(gameObject());
    // The component's own state, not the old machine's: mid-way through a disable that
    // machine may still be leaving its state, and the new one must not start then.
    if (isActiveAndEnabled()) _fsm.machine->Start();
}

void StateMachine::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("fsm", _fsm);
    FsmReferenceWalker::Walk(*_fsm.machine, visitor);
}

void StateMachine::Awake() {
    _fsm.machine->SetOwner(gameObject());
}

void StateMachine::OnEnable() {
    _fsm.machine->SetOwner(gameObject());
    _fsm.machine->Start();
}

void StateMachine::OnDisable() {
    _fsm.machine->Stop();
}

void StateMachine::OnDestroy() {
    _fsm.machine->Stop();
}

void StateMachine::Update() {
    // No action of a replaced machine can still be running at a frame's update.
    _retired.clear();
    _fsm.machine->Update();
}

}  // namespace engine
