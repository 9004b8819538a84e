#include "battle/PetMachineEvents.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/fsm/StateMachine.h"

void PetMachineEvents::Send(engine::GameObject& pet, const std::string& eventName,
                            const engine::FsmEventData& data) {
    std::vector<engine::Ref<engine::StateMachine>> machines;
    for (auto* machine : pet.GetComponents<engine::StateMachine>()) machines.emplace_back(machine);
    const std::string name = eventName;  // a receiver may own the caller's text
    for (const auto& machine : machines) {
        if (!machine) continue;
        engine::FsmEventData::SetCurrent(data);
        machine->SendEvent(name);
    }
}
