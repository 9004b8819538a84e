/*
 * Checks two pieces of the chat view: the text colour that a notice derives from its background,
 * and the looks of a channel tab. The colour checks are pure calculations over a table and need no
 * engine scene. The tab check builds an object by hand while it is inactive, switches it on, and
 * then flips its toggle to see the text colour and the sprite follow.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/VChannelTab.h"
#include "guild/VChatMessage.h"
#include "support/TestHost.h"

namespace {

using engine::Color;

// The V of HSV, which is the largest of the three colour channels.
float Value(const Color& color) {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    Color::RGBToHSV(color, h, s, v);
    return v;
}

TEST(ChatRowsTest, ANoticeTextIsItsBackgroundsHueAtALightnessWithinZeroAndOne) {
    struct Case {
        const char* name;
        Color background;
        float light;
        float value;
    };
    // The expected values fit (1 - background value) * (1 + light), held between 0 and 1. For the
    // last row that is (1 - 0.5) * (1 - 3) = -1, so 0; on black a light above 0 gives more than 1,
    // so 1.
    const std::vector<Case> cases = {
        {"good on a background of value 0.5", Color(0.5f, 0.25f, 0.25f, 0.4f), VChatMessage::GOOD_LIGHT,
         0.65f},
        {"bad on a background of value 0.8", Color(0.2f, 0.4f, 0.8f), VChatMessage::BAD_LIGHT, 0.8f},
        {"bad on a dark background would pass full brightness", Color(0.1f, 0.05f, 0.0f),
         VChatMessage::BAD_LIGHT, 1.0f},
        {"good on black", Color(0.0f, 0.0f, 0.0f), VChatMessage::GOOD_LIGHT, 1.0f},
        {"a factor below -1 would go below black", Color(0.5f, 0.5f, 0.25f), -3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color lighted = VChatMessage::Lighted(c.background, c.light);
        EXPECT_NEAR(Value(lighted), c.value, 1e-5f);
        // The first background has an alpha of 0.4, yet the text must come out opaque.
        EXPECT_FLOAT_EQ(lighted.a, 1.0f);
        for (float part : {lighted.r, lighted.g, lighted.b}) {
            EXPECT_GE(part, 0.0f);
            EXPECT_LE(part, 1.0f);
        }
    }
    // A colour that is no number still gives a colour.
    const Color odd = VChatMessage::Lighted(Color(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f), 0.3f);
    for (float part : {odd.r, odd.g, odd.b}) {
        // Comparisons with NaN are false, so these checks also fail if a NaN gets through.
        EXPECT_GE(part, 0.0f);
        EXPECT_LE(part, 1.0f);
    }
    // Hue and saturation stay the background's.
    const Color lighted = VChatMessage::Lighted(Color(0.2f, 0.4f, 0.8f), VChatMessage::BAD_LIGHT);
    // Equal hue and saturation keep the ratios between channels: 0.2 / 0.8 = 0.25 and 0.4 / 0.8 =
    // 0.5.
    EXPECT_NEAR(lighted.r / lighted.b, 0.25f, 1e-5f);
    EXPECT_NEAR(lighted.g / lighted.b, 0.5f, 1e-5f);
}

class ChannelTabTest : public engine::testing::EngineTest {};

TEST_F(ChannelTabTest, TheTabTakesTheLooksOfItsStateWhenMadeAndOnEveryChange) {
    const Color active(1.0f, 0.8f, 0.2f);
    const Color inactive(0.5f, 0.5f, 0.5f);
    auto selected = engine::Sprite::Create("tab_on", engine::Vector2(10.0f, 10.0f));
    auto unselected = engine::Sprite::Create("tab_off", engine::Vector2(10.0f, 10.0f));

    engine::GameObject* object = engine::GameObject::Create("Tab");
    // Kept inactive while it is put together, so the tab does not wake before it has its toggle
    // and parts.
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    auto* background = object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(background);
    engine::GameObject* label = engine::GameObject::Create("Name", object->transform());
    label->AddComponent<engine::RectTransform>();
    auto* name = label->AddComponent<engine::Text>();
    auto* tab = object->AddComponent<VChannelTab>();
    tab->SetToggle(toggle);
    VChannelTab::Parts parts;
    parts.Name = name;
    parts.ActiveText = active;
    parts.InActiveText = inactive;
    parts.Active = selected;
    parts.InActive = unselected;
    tab->Configure(parts);

    object->SetActive(true);
    // The toggle has not been touched and is off, so switching the object on must by itself apply
    // the inactive looks.
    EXPECT_EQ(name->color(), inactive);
    EXPECT_EQ(background->sprite(), unselected);
    toggle->SetIsOn(true);
    EXPECT_EQ(name->color(), active);
    EXPECT_EQ(background->sprite(), selected);
    // Going back shows that both looks are applied on a change, not just the active one.
    toggle->SetIsOn(false);
    EXPECT_EQ(name->color(), inactive);
    EXPECT_EQ(background->sprite(), unselected);
    EXPECT_EQ(tab->Name(), name);
}

}  // namespace
