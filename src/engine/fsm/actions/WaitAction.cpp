/*
 * Notes the clock on entry and compares it on each update until the wait is over.
 */
#include "engine/fsm/actions/WaitAction.h"

#include "rx/MainThreadScheduler.h"

namespace engine {

void WaitAction::Reset() {
    time = 1.0f;
    finishEvent = {};
    realTime = false;
}

double WaitAction::Now() const {
    return rx::MainThread().Now(realTime.Value() ? rx::TimeKind::Unscaled : rx::TimeKind::Scaled);
}

void WaitAction::OnEnter() {
    // Zero or less ends the wait within OnEnter, without an update.
    if (time.Value() <= 0.0f) return Done();
    _start = Now();
}

void WaitAction::OnUpdate() {
    if (Now() - _start >= time.Value()) Done();
}

void WaitAction::Done() {
    // Finished before sending, since the event may take the machine out of this state.
    Finish();
    SendEvent(finishEvent);
}

void WaitAction::VisitParameters(FsmParameterVisitor& v) {
    v("time", time);
    v("finishEvent", finishEvent);
    v("realTime", realTime);
}

}  // namespace engine
