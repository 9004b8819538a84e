#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A finite number as its significant decimal digits: value = 0.Digits x 10^Scale. Zero has
// no digits.
struct NumberDigits {
    std::string Digits;
    int Scale = 0;
    bool Negative = false;

    // The double rounded half away from zero at `significantDigits` digits of its exact value.
    static NumberDigits FromDouble(double value, int significantDigits);
    // Every digit of the integer.
    static NumberDigits FromInteger(std::int64_t value);

    // Digits to print beyond those kept before rounding, so that the rounding sees the
    // value's own digits rather than the C library's rounding.
    static constexpr int GUARD_DIGITS = 40;

    // Rounds `digits` half away from zero to `keep` digits. True when the rounding carried
    // into a new leading digit.
    static bool RoundDigits(std::string& digits, std::size_t keep);
};
