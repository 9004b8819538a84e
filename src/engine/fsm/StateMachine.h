#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/fsm/Fsm.h"

namespace engine {

// The component that runs one machine on a scene object. An object may carry several;
// they keep the order they were added in. The machine starts in its start state whenever
// the component becomes active and enabled, receives events and updates while it stays
// so, and leaves its state when disabled (enabling it again starts it afresh; variables
// keep their values). A copy of the object gets a copy of the machine whose references
// into the copied tree point to the copies.
class StateMachine : public MonoBehaviour {
public:
    StateMachine();
    ~StateMachine() override;

    Fsm& fsm() { return *_fsm.machine; }
    const Fsm& fsm() const { return *_fsm.machine; }
    // Replaces the machine; a running one is stopped, and the new one started when the
    // component is active and enabled. The old one is kept until the next update, so an
    // action of it may make the call. When an exit of the old machine replaces it again,
    // that later call stands.
    void SetFsm(std::unique_ptr<Fsm> machine);

    // The machine's name (the content's name for it, not the object's).
    const std::string& FsmName() const { return _fsm.machine->Name(); }
    FsmVariables& Variables() { return _fsm.machine->Variables(); }
    std::string ActiveStateName() const { return _fsm.machine->ActiveStateName(); }

    void SendEvent(std::string_view eventName) { _fsm.machine->SendEvent(eventName); }
    void SendEvent(std::string_view eventName, const FsmEventData& data) {
        _fsm.machine->SendEvent(eventName, data);
    }
    // To every running machine in the loaded scenes.
    static void BroadcastEvent(std::string_view eventName) { Fsm::BroadcastEvent(eventName); }

    void Visit(Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Copying the holder copies the machine, so the engine's field copy clones it.
    struct Holder {
        std::unique_ptr<Fsm> machine;
        Holder();
        Holder(const Holder& other);
        Holder& operator=(const Holder& other);
    };

    Holder _fsm;
    std::vector<std::unique_ptr<Fsm>> _retired;
    std::uint64_t _replacements = 0;
};

}  // namespace engine
