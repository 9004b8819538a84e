#pragma once

#include <memory>
#include <vector>

#include "rx/Disposable.h"
#include "rx/MainThreadScheduler.h"

namespace engine {

class TweenCore;

// Drives every free tween once a frame, after the components' Update, each on its own
// clock (scaled or unscaled). A tween advances by the time that passed on its clock
// since it was made or last stepped, so a tween of d seconds made at t completes in the
// first frame at or after t + d.
class TweenManager {
public:
    static TweenManager& Instance();

    void Add(std::shared_ptr<TweenCore> tween);

    // One step of every free tween; the frame hook calls it.
    void Update();

    // Kills the free tweens of a target, optionally completing them first; returns how
    // many were killed.
    int Kill(const void* targetIdentity, bool complete);
    int KillAll(bool complete);
    // Free tweens that are active and not paused.
    int PlayingCount() const;
    int ActiveCount() const;

    // Forgets every tween and the frame hook (between tests, with the engine's reset).
    void Reset();

    static double Now(rx::TimeKind kind);

private:
    TweenManager() = default;
    void EnsureHooked();
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    rx::Disposable _hook;
    rx::IMainThreadScheduler* _hookedOn = nullptr;
    bool _updating = false;
};

}  // namespace engine
