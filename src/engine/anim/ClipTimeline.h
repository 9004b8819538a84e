#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The play head of one clip: advances by a time step and reports the events the step
// crossed. Shared by the animator's states and the simple clip player so both fire
// events by the same rule: an event fires when the head moves past its time, and the
// events at the start time fire on the first step after Start.
class ClipTimeline {
public:
    // A clip may be null: it then behaves as an empty one-second clip without events,
    // so exit times on empty states still come round.
    void Start(const AnimationClip* clip, float startTime = 0.0f);
    void Stop();

    // Moves the head forward by `delta` seconds (negative steps are ignored) and appends
    // the crossed events to `out`, in playback order. A looping clip wraps; a step that
    // spans more than kMaxLoopsPerStep loops fires only the last kMaxLoopsPerStep of them,
    // so a huge step over a tiny clip stays bounded.
    void Advance(float delta, std::vector<const AnimationEvent*>& out);

    bool IsRunning() const { return _running; }
    // Seconds since the start, not wrapped.
    float Time() const { return _time; }
    // Time over length: its whole part counts the finished loops.
    float NormalizedTime() const;
    // A clip that does not loop has reached its end.
    bool IsFinished() const;
    float Length() const { return LengthOf(_clip); }
    static float LengthOf(const AnimationClip* clip);
    bool IsLooping() const;
    const AnimationClip* Clip() const { return _clip; }

    static constexpr int kMaxLoopsPerStep = 64;

private:
    void Collect(float from, float to, bool includeFrom, std::vector<const AnimationEvent*>& out) const;

    const AnimationClip* _clip = nullptr;
    float _time = 0.0f;
    bool _running = false;
    bool _atStart = false;
};

}  // namespace engine
