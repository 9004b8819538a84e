#pragma once

namespace engine {
class FsmActionRegistry;
}

namespace StateMachineActions {

// Registers the game's own actions by name, so machines loaded from bundles find them.
// Registering again replaces the same entries.
void RegisterGameActions(engine::FsmActionRegistry& registry);

}  // namespace StateMachineActions
