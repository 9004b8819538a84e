#pragma once

#include <cstdint>

namespace engine {

// The current engine's clock, as read during a frame (all zero with no engine).
// Scaled values follow the time scale; unscaled ones keep running while it is 0.
class Time {
public:
    // Seconds the current frame covers in game time (capped by maximumDeltaTime, then scaled).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game time at the start of the current frame.
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    // Real time since the engine started, read now rather than at the frame's start.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Frames begun so far; 1 during the first frame.
    static std::int64_t frameCount();
    static float timeScale();
    // Negative values are refused (with an error logged).
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
