#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::Audio {

// Copies the sound and music volumes into the bound variables.
class GetGameVolume : public engine::FsmAction<GetGameVolume> {
public:
    engine::FsmFloat SoundVolume;
    engine::FsmFloat MusicVolume;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::Audio
