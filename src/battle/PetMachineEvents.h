#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/fsm/FsmEventData.h"

// Sends one event to every state machine on a creature's own object, in their order there.
// The shared event data is set to `data` right before each send: a machine's actions may
// overwrite it while handling the event, and the next machine must still get the sender's.
class PetMachineEvents {
public:
    // Machines destroyed by an earlier machine's reaction are passed over.
    static void Send(engine::GameObject& pet, const std::string& eventName, const engine::FsmEventData& data);
};
