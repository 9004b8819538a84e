#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/fsm/StateMachine.h"

// Lets a model's animation clips send named events to the model's state machine: a clip
// event calling "SendFsmEvent" with a text parameter sends that text to Fsm.
class AnimationTriggerHandler : public engine::MonoBehaviour {
public:
    // The model's state machine, set on the scene object.
    engine::Ref<engine::StateMachine> Fsm;

    // Without a machine (never set, or gone) the event is logged and dropped.
    void SendFsmEvent(const std::string& eventName);

    // A copy of the model keeps pointing at its own machine.
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
};
