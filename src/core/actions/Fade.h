#pragma once

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"
#include "engine/tween/Sequence.h"

namespace StateMachineActions::Audio {

// Fades the target's audio source to `FadeTo` over `FadeTime` (in-out exponential); a fade
// to 0 stops the source. Finishes, then sends `finishEvent`, when the fade is done.
class Fade : public engine::FsmAction<Fade> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmFloat FadeTo;
    engine::FsmFloat FadeTime;
    engine::FsmEvent finishEvent;

    Fade() = default;
    // A copy fades on its own: the running fade stays with the original.
    Fade(const Fade& other)
        : FsmAction(other),
          SceneObject(other.SceneObject),
          FadeTo(other.FadeTo),
          FadeTime(other.FadeTime),
          finishEvent(other.finishEvent) {}

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
    void OnExit() override;

private:
    engine::Sequence _sequence;
};

}  // namespace StateMachineActions::Audio
