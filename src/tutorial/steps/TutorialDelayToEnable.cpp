/*
 * Enables another component a set number of milliseconds after this one is enabled. Visit ties the
 * two settings to their content names, OnEnable starts a timer from them, and OnDestroy drops the
 * timers still running.
 */
#include "tutorial/steps/TutorialDelayToEnable.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/Observable.h"

void TutorialDelayToEnable::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_delayMillisec", _delayMillisec);
    visitor.Reference("_componentToEnable", _componentToEnable);
}

void TutorialDelayToEnable::OnEnable() {
    // A negative delay is no delay.
    const double seconds = std::max(0, _delayMillisec) / 1000.0;
    // Disabling this component does not cancel a timer, and each enabling adds another. The
    // division by 1000.0 keeps fractions: 1500 gives 1.5 seconds.
    _timers.Add(
        rx::Timer(seconds).Subscribe(engine::WhileAlive(this, [](TutorialDelayToEnable& me, std::int64_t) {
            if (engine::Behaviour* component = me._componentToEnable.Get()) component->SetEnabled(true);
        })));
}

void TutorialDelayToEnable::OnDestroy() {
    _timers.Dispose();
}
