/*
 * Fills the registry it is given with seven action classes, one Register call for each, and keeps
 * no state of its own.
 */
#include "engine/fsm/actions/BuiltinActions.h"

#include "engine/fsm/FsmActionRegistry.h"
#include "engine/fsm/actions/ActivateGameObjectAction.h"
#include "engine/fsm/actions/BroadcastEventAction.h"
#include "engine/fsm/actions/CallMethodAction.h"
#include "engine/fsm/actions/GetEventInfoAction.h"
#include "engine/fsm/actions/SendEventAction.h"
#include "engine/fsm/actions/SetAnimatorTriggerAction.h"
#include "engine/fsm/actions/WaitAction.h"

namespace engine {

void RegisterBuiltinActions(FsmActionRegistry& registry) {
    // The first string differs for each class and repeats the name given in that class's header,
    // so change the two together. The second may be shared, as "StateMachine" is by three of them.
    registry.Register<WaitAction>("Wait", "Time");
    registry.Register<SendEventAction>("SendEvent", "StateMachine");
    registry.Register<BroadcastEventAction>("BroadcastEvent", "StateMachine");
    registry.Register<GetEventInfoAction>("GetEventInfo", "StateMachine");
    registry.Register<CallMethodAction>("CallMethod", "ScriptControl");
    registry.Register<SetAnimatorTriggerAction>("SetAnimatorTrigger", "Animator");
    registry.Register<ActivateGameObjectAction>("ActivateGameObject", "GameObject");
}

}  // namespace engine
