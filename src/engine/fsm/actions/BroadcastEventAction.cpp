/*
 * Broadcasts one event as its state is entered, handing on FsmEventData::Current() as the data,
 * and finishes in that same call.
 */
#include "engine/fsm/actions/BroadcastEventAction.h"

#include "engine/fsm/Fsm.h"

namespace engine {

void BroadcastEventAction::Reset() {
    broadcastEvent = {};
    excludeSelf = false;
}

void BroadcastEventAction::OnEnter() {
    // With no event set nothing is sent, but the action still finishes.
    if (!broadcastEvent.IsNone())
        Fsm::BroadcastEvent(broadcastEvent.Name(), FsmEventData::Current(),
                            excludeSelf.Value() ? &Machine() : nullptr);
    Finish();
}

void BroadcastEventAction::VisitParameters(FsmParameterVisitor& v) {
    v("broadcastEvent", broadcastEvent);
    v("excludeSelf", excludeSelf);
}

}  // namespace engine
