/*
 * Pins down colour arithmetic and the conversions between float channels, byte channels and hue,
 * saturation and value. The byte tests fix rounding, clamping and the handling of NaN, and the
 * last test sends colours to HSV and back to show that the two directions agree.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(ColorTest, LerpAndArithmetic) {
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.0f), Color::Lerp(Color::black, Color::white, 0.5f));
    // A factor of 4 is clamped to 1, so the result stops at the end colour.
    EXPECT_EQ(Color::white, Color::Lerp(Color::black, Color::white, 4.0f));
    // Scaling by a number includes alpha, which is why it drops to 0.5 here.
    EXPECT_EQ(Color(0.5f, 0, 0, 0.5f), Color::red * 0.5f);
    EXPECT_EQ(Color(0, 0, 0, 1), Color::red * Color::blue);
    EXPECT_NEAR(0.299f, Color::red.grayscale(), 1e-6f);
    EXPECT_FALSE(Color::clear == Color::black);
}

TEST(ColorTest, ConvertsToAndFromBytes) {
    // Channels are clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5 and so 128,
    // 0.25 gives 63.75 and so 64, and 1.5 ends at 255.
    const struct {
        Color color;
        Color32 bytes;
    } cases[] = {
        {Color::white, {255, 255, 255, 255}},
        {Color(0.5f, 0.25f, 0.0f, 1.0f), {128, 64, 0, 255}},
        {Color(1.5f, -0.5f, 0.2f, 0.0f), {255, 0, 51, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, Color32(c.color));
    EXPECT_EQ(Color(1.0f, 0.2f, 0.0f, 1.0f),
              static_cast<Color>(Color32(
                  255, 51, 0,
                  255)));  // A NaN channel has no byte; it reads as 0 rather than as an undefined conversion.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Color32(0, 128, 255, 0), Color32(Color(nan, 0.5f, 1.0f, nan)));
    EXPECT_EQ(Color32(0, 0, 0, 0), Color32::LerpUnclamped({0, 0, 0, 0}, {255, 255, 255, 255}, nan));
    EXPECT_EQ(1.0f, Color::HSVToRGB(nan, 1.0f, 1.0f).a);

    // 255 * 0.502 is 128.01, which rounds to 128.
    EXPECT_EQ(Color32(128, 0, 255, 255), Color32::Lerp({0, 0, 255, 255}, {255, 0, 255, 255}, 0.502f));
}

TEST(ColorTest, HsvRoundTrip) {
    // For (0.4, 0.2, 0.1) the largest channel is 0.4 and the spread 0.3, so saturation is 0.3 /
    // 0.4 = 0.75 and hue is (0.1 / 0.3) / 6 = 1/18. Grey has no spread, and its hue and saturation
    // read as 0.
    const struct {
        Color rgb;
        float h, s, v;
    } cases[] = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color(1.0f, 0.0f, 0.5f), 11.0f / 12.0f, 1.0f, 1.0f},
        {Color(0.25f, 0.25f, 0.25f), 0.0f, 0.0f, 0.25f},
        {Color(0.4f, 0.2f, 0.1f), 1.0f / 18.0f, 0.75f, 0.4f},
    };
    for (const auto& c : cases) {
        // No expected value is negative, so an output left unwritten fails.
        float h = -1.0f, s = -1.0f, v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(c.h, h, 1e-5f);
        EXPECT_NEAR(c.s, s, 1e-5f);
        EXPECT_NEAR(c.v, v, 1e-5f);
        EXPECT_EQ(c.rgb, Color::HSVToRGB(h, s, v));
    }
}

}  // namespace
}  // namespace engine
