/*
 * Checks how floating combat texts are stacked, coloured, animated and refused. The fixture builds
 * a camera, a tagged canvas and a text template by hand; the tests ask PoppingTextLines for texts
 * at an anchor and read the result from the text, its gradient, its animator or the log. Line
 * numbers depend on simulated time, so the order and length of the RunFor calls are part of what
 * is tested.
 */
#include "battle_view/PoppingTextLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle_view/VPoppingText.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using ui_fixtures::SetField;

// Red alone differs between presets, so topLeft.r is enough to tell which gradient a text
// received.
engine::TextGradient Preset(float red) {
    engine::TextGradient gradient;
    gradient.topLeft = engine::Color(red, 0.0f, 0.0f, 1.0f);
    return gradient;
}

// The position in this list sets the red value: entry i gets 0.05 * (i + 1), so _healing is 0.05,
// _physical 0.10 and _direct 0.50. The damage type test expects values in this order, so moving or
// inserting a name shifts them.
const std::vector<std::string> kPresets = {"_healing", "_physical", "_light", "_dark", "_lighting",
                                           "_earth",   "_air",      "_fire",  "_water", "_direct"};

// The main camera at the origin looking down +z, a 1920 x 1080 default canvas, and the
// text template with its animator and one distinct gradient per preset.
class PoppingTextTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        engine::Canvas* canvas = engine::testing::MakeCanvas();
        canvas->gameObject()->SetTag("Canvas");
        GameObject* container = GameObject::Create("HpPopping", canvas->transform());
        container->AddComponent<engine::RectTransform>();

        GameObject* templ = GameObject::Create("DamageText");
        templ->AddComponent<engine::RectTransform>();
        auto* text = templ->AddComponent<engine::Text>();
        auto controller = std::make_shared<engine::AnimatorController>("popping");
        // Registered as a trigger, yet the critical hit test reads it back with GetBool; no
        // transition is added here that would consume it first.
        controller->AddParameter({VPoppingText::IS_CRITICAL, engine::AnimatorControllerParameterType::Trigger});
        controller->AddState({"Pop", nullptr});
        auto* animator = templ->AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* popping = templ->AddComponent<VPoppingText>();
        SetField(*popping, "_textField", text);
        SetField(*popping, "_animator", animator);
        for (std::size_t i = 0; i < kPresets.size(); ++i)
            SetField(*popping, kPresets[i], Preset(0.05f * static_cast<float>(i + 1)));
        lines.DamageTextTemplate = popping;
        lines.HpPoppingCont = container->transform();

        // Both anchors carry the same name, so their separate line counts must come from the
        // transform and not from what it is called.
        wolf = GameObject::Create("UIPointOpponent")->transform();
        wolf->SetPosition(Vector3(1, 1, 10));
        bear = GameObject::Create("UIPointOpponent")->transform();
        bear->SetPosition(Vector3(-1, 0, 10));
    }

    VPoppingText* Show(engine::Transform* at, std::optional<std::string> type = "Physical", bool healing = false,
                       bool critical = false) {
        return lines.ShowPoppingText(at, "-12", type, healing, critical);
    }
    static const engine::Text* TextOf(const VPoppingText* text) {
        return text->gameObject()->GetComponent<engine::Text>();
    }

    engine::Camera* camera = nullptr;
    engine::Transform* wolf = nullptr;
    engine::Transform* bear = nullptr;
    PoppingTextLines lines;
};

TEST_F(PoppingTextTest, QuickTextsAtOneAnchorStackInLinesAndAPauseStartsAgain) {
    RunFor({2.0});
    std::vector<int> wolfLines;
    std::vector<VPoppingText*> texts;
    for (int i = 0; i < 3; ++i) {
        texts.push_back(Show(wolf));
        wolfLines.push_back(texts.back()->NumberInLine());
        if (i == 1) {
            EXPECT_EQ(Show(bear)->NumberInLine(), 1);  // its own count
        }
        // Half a second between texts keeps the wolf's run going, and the loop ends 0.5 s after
        // the third text.
        RunFor({0.5});
    }
    EXPECT_EQ(wolfLines, (std::vector<int>{1, 2, 3}));

    // Placed once, on its first frame: a line (200 units) lower each, under the anchor.
    const Vector3 vp = camera->WorldToViewportPoint(wolf->position());
    for (int i = 0; i < 3; ++i) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(texts[i]->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, vp.x * 1920 - 960);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, vp.y * 1080 - 540 - 200.0f * static_cast<float>(i + 1));
    }
    EXPECT_EQ(texts[0]->transform()->parent(), lines.HpPoppingCont.Get());

    RunFor({0.5});  // 1.0 s after the third
    EXPECT_EQ(Show(wolf)->NumberInLine(), 1);
    // A gap of 1.0 s restarted the count at 1, while this 0.9 s gap must still continue it to 2,
    // so the limit lies between the two.
    RunFor({0.9});
    EXPECT_EQ(Show(wolf)->NumberInLine(), 2);
    EXPECT_EQ(Show(bear)->NumberInLine(), 1);  // 1.4 s after its last
}

TEST_F(PoppingTextTest, TheDamageTypeChoosesTheGradientAndAHealAlwaysTakesTheHealingOne) {
    struct Case {
        std::optional<std::string> type;
        bool healing;
        std::optional<float> red;  // none: no gradient, and a warning
    };
    // Matching is case-sensitive: "Fire" finds 0.40 but "fire" finds nothing. The healing flag
    // outranks the type, so even the unmatched "direct" or an absent type gives 0.05.
    const std::vector<Case> cases = {
        {"Direct", false, 0.50f}, {"Physical", false, 0.10f}, {"Light", false, 0.15f},
        {"Dark", false, 0.20f},   {"Lighting", false, 0.25f}, {"Earth", false, 0.30f},
        {"Air", false, 0.35f},    {"Fire", false, 0.40f},     {"Water", false, 0.45f},
        {"direct", true, 0.05f},  {"Fire", true, 0.05f},      {std::nullopt, true, 0.05f},
        {"fire", false, std::nullopt}, {"", false, std::nullopt}, {std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or("(absent)") + (c.healing ? " healing" : ""));
        // Without this, warnings from earlier cases would be counted again.
        Host().ClearLog();
        const auto& gradient = TextOf(Show(wolf, c.type, c.healing))->gradient();
        // Has to be an ASSERT, because the branch below dereferences both optionals once red is
        // present.
        ASSERT_EQ(gradient.has_value(), c.red.has_value());
        if (c.red) {
            EXPECT_FLOAT_EQ(gradient->topLeft.r, *c.red);
            EXPECT_EQ(Host().CountLog("-12 / "), 0);
        } else {
            EXPECT_EQ(Host().CountLog("-12 / " + c.type.value_or(""), engine::LogType::Warning), 1);
        }
    }
}

TEST_F(PoppingTextTest, OnlyACriticalHitFiresTheCriticalAnimationAndTheAnimationEndRemovesTheText) {
    VPoppingText* plain = Show(wolf);
    VPoppingText* critical = Show(bear, "Fire", false, true);
    RunFrames(1);
    const auto* plainAnimator = plain->gameObject()->GetComponent<engine::Animator>();
    const auto* criticalAnimator = critical->gameObject()->GetComponent<engine::Animator>();
    EXPECT_FALSE(plainAnimator->GetBool(VPoppingText::IS_CRITICAL));
    EXPECT_TRUE(criticalAnimator->GetBool(VPoppingText::IS_CRITICAL));
    EXPECT_EQ(TextOf(critical)->text(), "-12");

    // The Ref turns false once its object is destroyed, which a raw pointer could not show. No
    // frame runs between the message and the check, so the removal must be immediate.
    engine::Ref<GameObject> object(critical->gameObject());
    object->SendMessage("AnimComplete");
    EXPECT_FALSE(object);
}

TEST_F(PoppingTextTest, ATextWithoutAnAnchorIsLoggedAndNotMade) {
    EXPECT_EQ(Show(nullptr), nullptr);
    EXPECT_TRUE(HasLog("No place for the combat text -12"));
}

}  // namespace
