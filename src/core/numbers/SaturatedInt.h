#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Arithmetic on integers the server sends: the result stops at the ends of int's range
// instead of overflowing, so a hostile number gives a bounded value, never undefined behaviour.
struct SaturatedInt {
    static constexpr int Min = std::numeric_limits<int>::min();
    static constexpr int Max = std::numeric_limits<int>::max();

    static constexpr int From(std::int64_t value) {
        return value < Min ? Min : (value > Max ? Max : static_cast<int>(value));
    }
    static constexpr int Add(int a, int b) { return From(static_cast<std::int64_t>(a) + b); }
    static constexpr int Sub(int a, int b) { return From(static_cast<std::int64_t>(a) - b); }

    // The nearest integer; a float beyond int's range gives the end it passed, NaN gives 0.
    // A float holds every int only approximately above 2^24, so it reads back to the nearest
    // float's value.
    static int Round(float value) {
        if (std::isnan(value)) return 0;
        // Both bounds are exact floats: -2^31 and 2^31.
        if (value <= -2147483648.0f) return Min;
        if (value >= 2147483648.0f) return Max;
        return static_cast<int>(std::lround(value));
    }
};
