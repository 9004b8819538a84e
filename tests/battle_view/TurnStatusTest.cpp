/*
 * Drives a TurnStatus component with real pointer clicks and the calls a battle makes, then looks
 * at the press count, the hint animation and the countdown widgets. The fixture builds a small
 * widget tree, wires it into the component while the root is inactive and activates it last. From
 * there a press reports through OnPressed and locks the control until either a refusal or the next
 * turn change comes back. The banner test at the end needs none of this tree and builds its own
 * object.
 */
#include "battle_view/TurnStatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/VYourTurn.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using ui_fixtures::SetField;

class TurnStatusTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("TurnStatus");
        // The root stays inactive until the widgets are assigned below, so the component is not
        // activated with empty fields.
        root->SetActive(false);
        toggle = GameObject::Create("Toggle", root->transform())->AddComponent<engine::Toggle>();
        slider = GameObject::Create("Slider", root->transform())->AddComponent<engine::Slider>();
        fill = GameObject::Create("Fill", slider->transform());
        slider->SetFillRect(fill->AddComponent<engine::RectTransform>());
        fillImage = fill->AddComponent<engine::Image>();
        label = GameObject::Create("Label", root->transform())->AddComponent<engine::Text>();
        hint = GameObject::Create("Hint", root->transform())->AddComponent<engine::Animation>();
        // With automatic playback off, a playing end turn clip can be credited to TurnStatus and
        // not to the hint object becoming active.
        hint->SetPlayAutomatically(false);
        hint->AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.0f));
        hint->AddClip(std::make_shared<engine::AnimationClip>(TurnStatus::END_TURN_CLIP, 1.0f, true));
        hint->gameObject()->SetActive(false);
        status = root->AddComponent<TurnStatus>();
        SetField(*status, "_toggle", toggle);
        SetField(*status, "_slider", slider);
        SetField(*status, "_label", label);
        SetField(*status, "_endTurnAnimation", hint);
        root->SetActive(true);
        // Counts OnPressed notifications, not taps, so a tap on a locked control or a turn set by
        // code must leave the number alone.
        status->OnPressed.Add([this] { ++presses; });
    }

    // What the player's finger does.
    void Tap() {
        engine::PointerEventData data(nullptr);
        toggle->OnPointerClick(data);
    }
    // An active object without the running clip, or a running clip on a hidden object, does not
    // count as hinting.
    bool Hinting() const { return hint->gameObject()->activeSelf() && hint->IsPlaying(TurnStatus::END_TURN_CLIP); }
    // True needs both parts visible. A false result therefore proves that at least one of label
    // and fill is hidden, not both.
    bool TimerShown() const { return label->gameObject()->activeSelf() && fill->activeSelf(); }

    GameObject* root = nullptr;
    GameObject* fill = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::Image* fillImage = nullptr;
    engine::Text* label = nullptr;
    engine::Animation* hint = nullptr;
    TurnStatus* status = nullptr;
    int presses = 0;
};

TEST_F(TurnStatusTest, APressEndsTheTurnOnceAndARefusalLetsThePlayerRetry) {
    status->SetIsTurn(false);
    Tap();  // the other side's turn: not pressable
    EXPECT_EQ(presses, 0);

    status->SetIsTurn(true);
    EXPECT_TRUE(status->IsTurn());
    EXPECT_TRUE(status->IsEnabled());
    // The hint and timer are switched on before the press so that the test can see the press take
    // them away and the refusal bring the hint back. 20 of 60 s leaves 40 s, which is inside the
    // visible range.
    status->SetOnlyEndTurn(true);
    status->UpdateTimer(20, 60);
    ASSERT_TRUE(Hinting());
    ASSERT_TRUE(TimerShown());

    Tap();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(status->IsTurn());
    EXPECT_FALSE(status->IsEnabled());
    EXPECT_FALSE(Hinting());
    EXPECT_FALSE(TimerShown());
    Tap();  // stuck until the answer comes
    EXPECT_EQ(presses, 1);

    // The server refuses: the turn goes on, the control as it was before the press.
    status->EndTurnRefused();
    EXPECT_TRUE(status->IsTurn());
    EXPECT_TRUE(status->IsEnabled());
    EXPECT_TRUE(Hinting());
    EXPECT_EQ(presses, 1);  // setting the turn is never a press

    Tap();  // the retry
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(status->IsEnabled());

    // Accepted this time: the other side's turn begins; a late refusal changes nothing.
    status->SetIsTurn(false);
    status->EndTurnRefused();
    EXPECT_FALSE(status->IsTurn());
    EXPECT_FALSE(status->IsEnabled());
    EXPECT_EQ(presses, 2);
}

TEST_F(TurnStatusTest, ARefusalAnsweredInsideThePressHandlerLeavesTheControlPressable) {
    status->SetIsTurn(true);
    // This refusal arrives while the tap is still being handled. If the control locked itself
    // after notifying its handlers, it would overwrite the restored turn and stay stuck.
    status->OnPressed.Add([this] { status->EndTurnRefused(); });
    Tap();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(status->IsTurn());
    EXPECT_TRUE(status->IsEnabled());
    // A press made by code goes through the same notification, so the count moves from 1 to 2
    // without a pointer event.
    status->EmulatePressed();
    EXPECT_EQ(presses, 2);
}

TEST_F(TurnStatusTest, TheHintAskedForDuringTheOtherSideTurnWaitsForTheOwnTurn) {
    status->SetIsTurn(false);
    status->SetOnlyEndTurn(true);
    EXPECT_FALSE(Hinting());
    status->SetIsTurn(true);
    EXPECT_TRUE(Hinting());
    status->SetIsTurn(false);
    EXPECT_FALSE(Hinting());
    status->SetIsTurn(true);  // the request was used up
    EXPECT_FALSE(Hinting());
    // Asked for during the own turn, the hint shows at once, and withdrawing the request hides it
    // without waiting for a turn change.
    status->SetOnlyEndTurn(true);
    EXPECT_TRUE(Hinting());
    status->SetOnlyEndTurn(false);
    EXPECT_FALSE(Hinting());
}

// The server's timer atoms of a 60 s turn arrive once a second of game time.
TEST_F(TurnStatusTest, TheCountdownShowsTheLast44SecondsAndHidesWhenTheTimeIsUp) {
    status->SetIsTurn(true);
    status->HideTimer();
    std::vector<std::string> labels;
    std::vector<bool> shown;
    std::vector<float> bar;
    // One sample is taken for each second from 0 to 60, so the elapsed time is also the index into
    // the three vectors.
    for (int elapsed = 0; elapsed <= 60; ++elapsed) {
        status->UpdateTimer(elapsed, 60);
        labels.push_back(label->text());
        shown.push_back(TimerShown());
        bar.push_back(slider->value());
        RunFor({1.0});
    }
    struct Case {
        int elapsed;
        bool shown;
        const char* label;
        float bar;
    };
    // Remaining time is total minus elapsed: 15 leaves 45 and is still hidden, 16 leaves 44 and is
    // shown, 51 leaves 9 and is padded to "09". At 60 the bar reaches 0 while the hidden label
    // keeps its last text, "01".
    for (const Case& c : {Case{0, false, "45", 45.0f}, Case{15, false, "45", 45.0f}, Case{16, true, "44", 44.0f},
                          Case{17, true, "43", 43.0f}, Case{51, true, "09", 9.0f}, Case{59, true, "01", 1.0f},
                          Case{60, false, "01", 0.0f}}) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(shown[c.elapsed], c.shown);
        EXPECT_EQ(labels[c.elapsed], c.label);
        EXPECT_FLOAT_EQ(bar[c.elapsed], c.bar);
    }
    EXPECT_FLOAT_EQ(slider->maxValue(), 45.0f);
    EXPECT_EQ(fillImage->color(), engine::Color::white);
}

// Elapsed and total seconds at the ends of int's range: more than 44 s remain, the timer stays hidden.
TEST_F(TurnStatusTest, AHostileTimerLeavesTheCountdownHidden) {
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    constexpr int kIntMin = -2147483647 - 1;
    struct Case {
        int elapsed;
        int max;
    };
    status->SetIsTurn(true);
    // In each row total minus elapsed exceeds int's maximum: 30 minus the smallest int is
    // 2147483678, against a limit of 2147483647. Subtracting in plain int would overflow, and a
    // wrapped negative result would look like a finished turn.
    for (const Case& c : {Case{kIntMin, 30}, Case{kIntMin, 2147483647}, Case{-2147483600, 100}}) {
        SCOPED_TRACE(std::to_string(c.elapsed) + " of " + std::to_string(c.max));
        status->HideTimer();
        status->UpdateTimer(c.elapsed, c.max);
        EXPECT_FALSE(TimerShown());
        EXPECT_EQ(label->text(), "45");
    }
}

TEST_F(TurnStatusTest, TheBannerIsGoneWhenItsAnimationEnds) {
    auto* banner = GameObject::Create("YourTurn")->AddComponent<VYourTurn>();
    // The Ref can be tested after the object is destroyed, whereas the raw banner pointer must not
    // be used once the message is sent.
    engine::Ref<GameObject> object(banner->gameObject());
    banner->gameObject()->SendMessage("ReadyToDestroy");
    EXPECT_FALSE(object);
}

}  // namespace
