#pragma once

#include "engine/core/Ref.h"
#include "rx/Disposable.h"

class InBattleSplash;

// Completes a battle step when the battle view reports any highlight of targets (a skill
// picked up or put down), as a press on the step would.
class HighlightCompletion {
public:
    ~HighlightCompletion() { Detach(); }
    // False when the scene has no battle view: nothing will complete the step this way.
    bool Attach(InBattleSplash& step);
    void Detach() { _hook.Dispose(); }

private:
    rx::Disposable _hook;
};
