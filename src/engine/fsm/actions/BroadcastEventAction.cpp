#include "engine/fsm/actions/BroadcastEventAction.h"

#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmRuntime.h"

namespace engine {

void BroadcastEventAction::Reset() {
    broadcastEvent = {};
    excludeSelf = false;
}

void BroadcastEventAction::OnEnter() {
    if (!broadcastEvent.IsNone()) {
        const FsmEventData data = FsmEventData::Current();
        Fsm* self = &Machine();
        for (Fsm* fsm : FsmRuntime::Instance().Running()) {
            if (excludeSelf.Value() && fsm == self) continue;
            if (FsmRuntime::Instance().IsRunning(fsm)) fsm->SendEvent(broadcastEvent.Name(), data);
        }
    }
    Finish();
}

void BroadcastEventAction::VisitParameters(FsmParameterVisitor& v) {
    v("broadcastEvent", broadcastEvent);
    v("excludeSelf", excludeSelf);
}

}  // namespace engine
