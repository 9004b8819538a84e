#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::Audio {

// Stores whether the target's audio source is playing.
class IsPlaying : public engine::FsmAction<IsPlaying> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmBool StoreVariable;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::Audio
