#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

// The engine's shared random numbers, main thread only. Seeded from the device at start;
// tests seed it with InitState for repeatable draws.
class Random {
public:
    static void InitState(std::uint32_t seed);

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max], both ends included, for any finite bounds (also the whole
    // float range); min is returned when max is not above it.
    static float Range(float min, float max);
    // Uniform in [min, max): max itself is never drawn; min when max is not above it.
    static int Range(int min, int max);
    // A point inside (or on) the sphere of radius 1.
    static Vector3 insideUnitSphere();
};

}  // namespace engine
