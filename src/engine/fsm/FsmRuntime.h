#pragma once

#include <vector>

#include "engine/core/Singleton.h"
#include "engine/fsm/FsmEventData.h"

namespace engine {

class Fsm;

// The process-wide state of the state machines: which machines are running (the ones
// broadcasts reach, in the order they started) and the shared event data.
class FsmRuntime : public Singleton<FsmRuntime> {
public:
    void Add(Fsm* fsm);
    void Remove(Fsm* fsm);
    bool IsRunning(const Fsm* fsm) const;
    // A copy, so machines may start or stop while the caller walks it.
    std::vector<Fsm*> Running() const;

    FsmEventData& SharedEventData() { return _eventData; }

private:
    friend class Singleton<FsmRuntime>;
    FsmRuntime() = default;

    std::vector<Fsm*> _running;
    FsmEventData _eventData;
};

}  // namespace engine
