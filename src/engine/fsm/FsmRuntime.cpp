/*
 * Keeps the running machines in start order and gives access to the event data they share.
 */
#include "engine/fsm/FsmRuntime.h"

#include <algorithm>

namespace engine {

void FsmRuntime::Add(Fsm* fsm) {
    // A repeated Add keeps the first position, so the list never holds a machine twice.
    if (!IsRunning(fsm)) _running.push_back(fsm);
}

void FsmRuntime::Remove(Fsm* fsm) {
    std::erase(_running, fsm);
}

bool FsmRuntime::IsRunning(const Fsm* fsm) const {
    return std::find(_running.begin(), _running.end(), fsm) != _running.end();
}

std::vector<Fsm*> FsmRuntime::Running() const {
    return _running;
}

FsmEventData& FsmEventData::Current() {
    return FsmRuntime::Instance().SharedEventData();
}

}  // namespace engine
