/*
 * Converts between RGB and hue, saturation and value, with hue as a fraction of a full turn split
 * into six sectors. Alpha is ignored one way and set to 1 the other.
 */
#include "engine/math/Color.h"

namespace engine {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float high = rgb.maxColorComponent();
    const float low = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float range = high - low;
    v = high;
    s = high > 0.0f ? range / high : 0.0f;
    // Greys have no hue; returning here also avoids dividing by zero below.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (high == rgb.r) {
        sixths = (rgb.g - rgb.b) / range;
    } else if (high == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / range;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / range;
    }
    // Colour (1, 0, 0.5) gives sixths = -0.5, which wraps to a hue of about 0.917.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    // Repeat can return its length itself, and 1 is the same hue as 0.
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    const float scaled = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The remainder sends a scaled value of exactly 6 back to sector 0.
    const int sector = Mathf::FloorToInt(scaled) % 6;
    const float f = scaled - Mathf::Floor(scaled);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

}  // namespace engine
