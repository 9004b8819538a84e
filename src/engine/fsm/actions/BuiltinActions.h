#pragma once

namespace engine {

class FsmActionRegistry;

// The package's own actions: "Wait", "SendEvent", "BroadcastEvent", "GetEventInfo",
// "CallMethod", "SetAnimatorTrigger", "ActivateGameObject".
void RegisterBuiltinActions(FsmActionRegistry& registry);

}  // namespace engine
