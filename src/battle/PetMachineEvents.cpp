/*
 * Delivers one event to several state machines, one after another, from a list fixed before the
 * first send.
 */
#include "battle/PetMachineEvents.h"

void PetMachineEvents::Send(engine::GameObject& pet, const std::string& eventName,
                            const engine::FsmEventData& data) {
    // Kept as Refs, not raw pointers, so that SendToEach can tell when a machine has been
    // destroyed by an earlier one's reaction.
    std::vector<engine::Ref<engine::StateMachine>> machines;
    for (auto* machine : pet.GetComponents<engine::StateMachine>()) machines.emplace_back(machine);
    SendToEach(machines, eventName, data);
}

void PetMachineEvents::SendToEach(const std::vector<engine::Ref<engine::StateMachine>>& machines,
                                  const std::string& eventName, const engine::FsmEventData& data) {
    // Copies: a receiver may own the caller's list or text.
    const auto targets = machines;
    const std::string name = eventName;
    const engine::FsmEventData sent = data;
    for (const auto& machine : targets) {
        if (!machine) continue;
        engine::FsmEventData::SetCurrent(sent);
        machine->SendEvent(name);
    }
}
