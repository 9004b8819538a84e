#pragma once

#include "engine/tween/LoopType.h"

namespace engine {

// The timing maths of one tween, apart from what it moves: where a tween with a delay,
// a duration and loops stands after some time. `loops` counts rounds (1 plays once);
// -1 loops without end.
class TweenTimeline {
public:
    struct Position {
        bool started = false;   // the delay is over
        bool complete = false;  // every round has played
        int loop = 0;           // the round under way (the last one once complete)
        float fraction = 0.0f;  // progress through that round, 0..1, mirrored on yoyo returns
    };

    static Position Sample(double elapsed, double delay, double duration, int loops, LoopType loopType);

    // Delay plus every round; a negative result means without end.
    static double TotalDuration(double delay, double duration, int loops);
};

}  // namespace engine
