#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/StateMachine.h"

// Sends one event to a set of state machines, in order. The shared event data is set to
// `data` right before each send: a machine's actions may overwrite it while handling the
// event, and the next machine must still get the sender's.
class PetMachineEvents {
public:
    // Every machine on the creature's own object (not its children), in their order there.
    static void Send(engine::GameObject& pet, const std::string& eventName, const engine::FsmEventData& data);
    // Machines gone, or destroyed by an earlier machine's reaction, are passed over.
    static void SendToEach(const std::vector<engine::Ref<engine::StateMachine>>& machines,
                           const std::string& eventName, const engine::FsmEventData& data);
};
