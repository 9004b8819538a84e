#include "engine/tween/TweenTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr double Tolerance = 1e-6;

float Mirror(int loop, float fraction, LoopType loopType) {
    return loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0f - fraction : fraction;
}

}  // namespace

TweenTimeline::Position TweenTimeline::Sample(double elapsed, double delay, double duration, int loops,
                                              LoopType loopType) {
    Position p;
    if (elapsed < delay - Tolerance) return p;
    p.started = true;
    const double t = std::max(0.0, elapsed - delay);
    const bool endless = loops < 0;
    const int rounds = loops == 0 ? 1 : loops;
    // A zero duration has no inside: it stands at its end at once (and an endless one
    // stays there, never completing, as an endless tween never does).
    if (duration <= 0.0) {
        p.loop = endless ? 0 : rounds - 1;
        p.complete = !endless;
        p.fraction = Mirror(p.loop, 1.0f, loopType);
        return p;
    }
    // Clock readings are sums of frame steps; a microsecond short of the end is the end.
    if (!endless && t >= duration * rounds - Tolerance) {
        p.complete = true;
        p.loop = rounds - 1;
        p.fraction = Mirror(p.loop, 1.0f, loopType);
        return p;
    }
    const double rounds_done = std::floor(t / duration);
    // Wrapped so an endless tween's round count cannot overflow; the parity survives.
    p.loop = Mathf::TruncateToInt(std::fmod(rounds_done, 1073741824.0));
    p.fraction = Mirror(p.loop, static_cast<float>(t / duration - rounds_done), loopType);
    return p;
}

double TweenTimeline::TotalDuration(double delay, double duration, int loops) {
    if (loops < 0) return -1.0;
    return delay + duration * (loops == 0 ? 1 : loops);
}

}  // namespace engine
