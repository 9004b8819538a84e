/*
 * Packs a colour into four bytes and converts implicitly both ways with Color. Conversion from
 * floats and blending both end in Byte, which limits the integer before it is narrowed.
 */
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// An RGBA colour in 8 bits per channel; converts to and from Color (clamped, rounded).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Half-way values go to the even byte: 0.5 becomes 127.5 and is stored as 128.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        // Truncates instead of rounding: 0 to 255 at 0.5 gives 127. The clamp catches overshoot,
        // as 200 to 250 at t = 2 would reach 300 and is held at 255.
        const auto mix = [t](std::uint8_t from, std::uint8_t to) {
            return Byte(Mathf::TruncateToInt(Mathf::Clamp(from + (to - from) * t, 0.0f, 255.0f)));
        };
        return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
    }

    // Compares bytes exactly, unlike Color with its tolerance.
    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    static std::uint8_t ToByte(float channel) {
        return Byte(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
    }
    // A NaN channel arrives as the integer minimum and reads as 0.
    static constexpr std::uint8_t Byte(int value) {
        return static_cast<std::uint8_t>(Mathf::Clamp(value, 0, 255));
    }
};

}  // namespace engine
