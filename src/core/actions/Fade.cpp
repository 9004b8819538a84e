/*
 * Runs a volume fade as a tween sequence held in _sequence. OnEnter builds and plays it, its
 * completion finishes the action and sends the event, and OnExit kills it.
 */
#include "core/actions/Fade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweens.h"

namespace StateMachineActions::Audio {

void Fade::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
    FadeTo = {};
    FadeTime = {};
    finishEvent = {};
}

void Fade::OnEnter() {
    engine::GameObject* target = SceneObject.Resolve(Machine());
    engine::Ref<engine::AudioSource> source(target ? target->GetComponent<engine::AudioSource>() : nullptr);
    // With no audio source there is nothing to fade: the action finishes and finishEvent is not
    // sent.
    if (!source) {
        Finish();
        return;
    }
    // A fade left from an earlier entry must not compete for the same volume.
    _sequence.Kill();
    const float to = FadeTo.Value();
    auto sequence = engine::Tweens::NewSequence();
    // The callbacks hold a Ref and test it at each call, because the source may be destroyed
    // during the fade.
    sequence.Append(engine::Tweens::To([source] { return source ? source->volume() : 0.0f; },
                                       [source](const float& v) {
                                           if (source) source->SetVolume(v);
                                       },
                                       to, FadeTime.Value())
                        .SetEase(engine::Ease::InOutExpo));
    // Only an exact 0 stops the source; a fade to 0.01 leaves it playing.
    if (to == 0.0f)
        sequence.AppendCallback([source] {
            if (source) source->Stop();
        });
    sequence.SetTarget(engine::TweenTarget::Of(*source));
    // This callback captures the action itself, which is why OnExit has to kill the sequence.
    sequence.OnComplete([this] {
        Finish();
        SendEvent(finishEvent);
    });
    _sequence = sequence;
    _sequence.Play();
}

void Fade::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
    v("FadeTo", FadeTo);
    v("FadeTime", FadeTime);
    v("finishEvent", finishEvent);
}

void Fade::OnExit() {
    // Leaving the state early ends the fade where it is; nothing calls back into this action.
    _sequence.Kill();
}

}  // namespace StateMachineActions::Audio
