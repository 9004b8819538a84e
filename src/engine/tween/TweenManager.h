#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Singleton.h"
#include "rx/Disposable.h"
#include "rx/MainThreadScheduler.h"

namespace engine {

class TweenCore;

// Drives every free tween once a frame, after the components' Update, each on its own
// clock (scaled or unscaled). A tween advances by the time that passed on its clock
// since it was made or last stepped, so a tween of d seconds made at t completes in the
// first frame at or after t + d.
class TweenManager : public Singleton<TweenManager> {
public:
    ~TweenManager();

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

    // Kills every tween and drops the frame hook.
    void Reset();

    static double Now(rx::TimeKind kind);

private:
    friend class Singleton<TweenManager>;
    TweenManager() = default;
    void EnsureHooked();
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    rx::Disposable _hook;
    rx::IMainThreadScheduler* _hookedOn = nullptr;
    bool _updating = false;
    std::uint64_t _resets = 0;  // a reset during an update ends that update
};

}  // namespace engine
