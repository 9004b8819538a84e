#include "engine/anim/ClipTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kEmptyClipLength = 1.0f;
}

void ClipTimeline::Start(const AnimationClip* clip, float startTime) {
    _clip = clip;
    _time = std::max(0.0f, startTime);
    if (!IsLooping()) _time = std::min(_time, Length());
    _running = true;
    _atStart = true;
}

void ClipTimeline::Stop() {
    _running = false;
    _atStart = false;
}

float ClipTimeline::LengthOf(const AnimationClip* clip) {
    return clip ? clip->Length() : kEmptyClipLength;
}

// A looping clip of length 0 cannot wrap; it plays as a clip that ends at once.
bool ClipTimeline::IsLooping() const {
    return _clip && _clip->IsLooping() && _clip->Length() > 0.0f;
}

float ClipTimeline::NormalizedTime() const {
    const float length = Length();
    return length > 0.0f ? _time / length : 1.0f;
}

bool ClipTimeline::IsFinished() const {
    return !IsLooping() && _time >= Length();
}

void ClipTimeline::Advance(float delta, std::vector<const AnimationEvent*>& out) {
    if (!_running) return;
    delta = std::isfinite(delta) ? std::max(0.0f, delta) : 0.0f;
    const float from = _time;
    float to = from + delta;
    if (!IsLooping()) to = std::min(to, Length());
    const bool includeFrom = _atStart;
    _atStart = false;
    _time = to;
    if (_clip && !_clip->Events().empty()) Collect(from, to, includeFrom, out);
}

void ClipTimeline::Collect(float from, float to, bool includeFrom,
                           std::vector<const AnimationEvent*>& out) const {
    const auto& events = _clip->Events();
    auto crossed = [&](float at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    if (!IsLooping()) {
        for (const auto& e : events)
            if (crossed(std::clamp(e.time, 0.0f, Length()))) out.push_back(&e);
        return;
    }
    // Loop numbers in double and counted, never converted: a tiny length makes them far
    // larger than any integer, and too coarse to step through one by one.
    const double length = Length();
    const double first = std::floor(static_cast<double>(from) / length);
    const double last = std::floor(static_cast<double>(to) / length);
    auto fire = [&](double base) {
        for (const auto& e : events) {
            const double at = base + std::clamp(e.time, 0.0f, Length());
            if ((at > from || (includeFrom && at == from)) && at <= to) out.push_back(&e);
        }
    };
    if (!(last - first < kMaxLoopsPerStep)) {
        // More wraps than are walked: the last whole loops fire every event, then the loop
        // the head stops in fires up to where it stands.
        for (int loop = 0; loop < kMaxLoopsPerStep - 1; ++loop)
            for (const auto& e : events) out.push_back(&e);
        const double into = std::fmod(static_cast<double>(to), length);
        for (const auto& e : events)
            if (std::clamp(e.time, 0.0f, Length()) <= into) out.push_back(&e);
        return;
    }
    const int loops = static_cast<int>(last - first);
    for (int loop = 0; loop <= loops; ++loop) fire((first + loop) * length);
}

}  // namespace engine
