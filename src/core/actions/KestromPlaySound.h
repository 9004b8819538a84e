#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::Audio {

// Plays the clip once through the audio service (0.2 s block included), then sends
// `FinishEvent`.
class KestromPlaySound : public engine::FsmAction<KestromPlaySound> {
public:
    engine::FsmObject AudioClip;
    engine::FsmEvent FinishEvent;

    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::Audio
