/*
 * Declares a state action with a single output variable, filled in OnEnter.
 */
#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"

namespace StateMachineActions::Audio {

// Copies the music switch into `MusicEnabled`.
class IsMusicEnabled : public engine::FsmAction<IsMusicEnabled> {
public:
    // Serves as output only: OnEnter overwrites it without reading what it held before.
    engine::FsmBool MusicEnabled;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
};

}  // namespace StateMachineActions::Audio
