/*
 * Drives a window object through the engine's frame loop and checks the order, timing and side
 * effects of its opening and close. The fixture builds the window inactive and subscribes a
 * stamping handler to each event first, so activating the window in a test starts the opening and
 * the raised events land in `stamps` with their times. Tests then advance frames and compare
 * names, scales and active state. `IsDestroyed` decides how a close ends: with false the window is
 * only deactivated, while tests that leave it alone expect the object to be destroyed and ask
 * about it afterwards only through a Ref.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/TestHost.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowCloseButton.h"
#include "engine/ui/Button.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Time;
using engine::Vector3;

// `at` holds unscaled time, so durations can still be measured while the time scale is 0.
struct Stamp {
    std::string name;
    double at;
};

class VWindowAnimationTest : public engine::testing::EngineTest {
protected:
    // A window "Window" (inactive) with an animated "Panel" holding two scroll views (one
    // inactive), an animated "Footer", a "Background" and a "Decor" named in the ignore list.
    void SetUp() override {
        EngineTest::SetUp();
        window = GameObject::Create("Window");
        window->SetActive(false);
        panel = GameObject::Create("Panel", window->transform());
        GameObject::Create("Footer", window->transform());
        background = GameObject::Create("Background", window->transform());
        decor = GameObject::Create("Decor", window->transform());
        list = MakeScroll("List");
        hiddenList = MakeScroll("HiddenList");
        hiddenList->gameObject()->SetActive(false);
        animation = window->AddComponent<VWindowAnimation>();
        animation->IgnoreList().push_back("Decor");
        // Subscribing has to happen while the window is inactive: activation raises ShowStarted at
        // once, and a handler added later would miss it.
        Watch();
    }

    engine::ScrollRect* MakeScroll(const std::string& name) {
        auto* object = GameObject::Create(name, panel->transform());
        object->AddComponent<engine::RectTransform>();
        return object->AddComponent<engine::ScrollRect>();
    }

    void Watch() {
        auto stamp = [this](std::string name) {
            return [this, name] { stamps.push_back({name, Time::unscaledTimeAsDouble()}); };
        };
        animation->OnShowStarted().Add(stamp("ShowStarted"));
        animation->OnShowed().Add(stamp("Showed"));
        animation->OnCloseStarted().Add(stamp("CloseStarted"));
        animation->OnClosed().Add(stamp("Closed"));
        // Stamped under a name of its own, which lets tests see that it is raised after OnShowed.
        animation->OnShowedEvent().AddListener(stamp("ShowedEvent"));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& s : stamps) names.push_back(s.name);
        return names;
    }
    // Gives the time of the first match, so after a reopening the second time is not visible here.
    // A missing event records a failure and returns -1, which lets the calling test run on.
    double At(const std::string& name) const {
        for (const auto& s : stamps)
            if (s.name == name) return s.at;
        ADD_FAILURE() << name << " was not raised";
        return -1;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : stamps) n += s.name == name;
        return n;
    }
    double Now() const { return Time::unscaledTimeAsDouble(); }

    GameObject* window = nullptr;
    GameObject* panel = nullptr;
    GameObject* background = nullptr;
    GameObject* decor = nullptr;
    engine::ScrollRect* list = nullptr;
    engine::ScrollRect* hiddenList = nullptr;
    VWindowAnimation* animation = nullptr;
    std::vector<Stamp> stamps;
};

// Slack for the upper time bounds: an animation can end only when a frame runs, so it may
// overshoot its nominal length.
constexpr double Frame = 1.0 / 60.0;

class VWindowAnimationTimeline : public VWindowAnimationTest, public ::testing::WithParamInterface<float> {};

TEST_P(VWindowAnimationTimeline, OpensInAnimationTimeAndClosesAfterThePauseAndTheShrink) {
    // At scale 0 the scaled clock stands still, so the opening and close can finish only if they
    // follow unscaled time.
    Time::SetTimeScale(GetParam());
    RunFrames(1);
    // The close at the end destroys the window, and a raw pointer could not tell that it is gone.
    Ref<GameObject> windowRef = window;
    const double opened = Now();
    window->SetActive(true);
    // No frame has run since SetActive, so the event, the zero scale and the stopped scroll views
    // must all come from the activation itself.
    EXPECT_EQ(Names(), std::vector<std::string>{"ShowStarted"});
    EXPECT_EQ(panel->transform()->localScale(), Vector3::zero);
    EXPECT_EQ(background->transform()->localScale(), Vector3::one) << "Background is never animated";
    EXPECT_EQ(decor->transform()->localScale(), Vector3::one) << "nor what the ignore list names";
    EXPECT_FALSE(list->enabled());
    EXPECT_FALSE(hiddenList->enabled()) << "inactive scroll views are stopped too";

    RunUntil([&] { return animation->IsShowed(); });
    EXPECT_GE(At("Showed") - opened, VWindowAnimation::ANIMATION_TIME - 1e-6);
    // Two frames of slack are 2/60, about 0.033 s; the 1e-6 in the lower bound only absorbs
    // rounding.
    EXPECT_LE(At("Showed") - opened, VWindowAnimation::ANIMATION_TIME + 2 * Frame);
    EXPECT_TRUE(list->enabled());
    EXPECT_TRUE(hiddenList->enabled());
    EXPECT_EQ(panel->transform()->localScale(), Vector3::one);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ShowStarted", "Showed", "ShowedEvent"}));

    const double closing = Now();
    animation->CloseHandle();
    EXPECT_EQ(Count("CloseStarted"), 1);
    RunFor({0.1});
    EXPECT_EQ(panel->transform()->localScale(), Vector3::one) << "the pause comes before the shrink";
    // From here on the window's objects are gone, so only `stamps`, which belongs to the fixture,
    // may be read.
    RunUntil([&] { return !windowRef; });
    const double closed = At("Closed") - closing;
    // Pause and shrink together take 0.35 s, so the accepted range is 0.35 to 0.35 + 3/60 = 0.40
    // s.
    EXPECT_GE(closed, 0.35 - 1e-6);
    EXPECT_LE(closed, 0.35 + 3 * Frame);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"ShowStarted", "Showed", "ShowedEvent", "CloseStarted", "Closed"}));
}

INSTANTIATE_TEST_SUITE_P(TimeScale, VWindowAnimationTimeline, ::testing::Values(1.0f, 0.0f));

// The second call comes in the same frame as the first and the third 0.1 s later, still inside the
// pause. The last wait outlasts the 0.35 s close, so a repeated close would show up in the counts.
TEST_F(VWindowAnimationTest, CloseHandleThreeTimesClosesOnce) {
    window->SetActive(true);
    RunUntil([&] { return animation->IsShowed(); });
    animation->IsDestroyed = false;
    animation->CloseHandle();
    animation->CloseHandle();
    RunFor({0.1});
    animation->CloseHandle();
    RunFor({1.0});
    EXPECT_EQ(Count("CloseStarted"), 1);
    EXPECT_EQ(Count("Closed"), 1);
    EXPECT_FALSE(window->activeSelf());
}

TEST_F(VWindowAnimationTest, TheCloseButtonOfAWindowsCopyClosesThatCopyAndNotTheTemplate) {
    GameObject* closeObject = GameObject::Create("Close", panel->transform());
    closeObject->AddComponent<engine::Button>();
    closeObject->AddComponent<WindowCloseButton>();
    // The template is inactive when it is cloned, so neither window has opened yet, and
    // `IsDestroyed` is set on the copy's own component.
    GameObject* copy = engine::Object::Instantiate(window);
    copy->SetActive(true);
    auto* copyAnimation = copy->GetComponent<VWindowAnimation>();
    copyAnimation->IsDestroyed = false;
    RunUntil([&] { return copyAnimation->IsShowed(); });

    // The button is looked up inside the copy because `closeObject` belongs to the template. A
    // button still bound to the template's animation would leave the copy active.
    copy->transform()->Find("Panel")->Find("Close")->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    RunFor({1.0});
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(Count("CloseStarted"), 0);  // the template's own window never closed
}

TEST_F(VWindowAnimationTest, AKeptWindowIsOnlyDeactivatedAndOpensAgain) {
    animation->IsDestroyed = false;
    window->SetActive(true);
    RunUntil([&] { return animation->IsShowed(); });
    bool showedWhenClosed = true;
    animation->OnClosed().Add([&] { showedWhenClosed = animation->IsShowed(); });
    animation->CloseHandle();
    RunUntil([&] { return !window->activeSelf(); });
    EXPECT_TRUE(showedWhenClosed) << "OnClosed comes before IsShowed is cleared";
    EXPECT_FALSE(animation->IsShowed());
    EXPECT_TRUE(window->IsAlive());

    // Reopening has to start over from scale zero. The wait below works because the close cleared
    // IsShowed; otherwise it would return before the second Showed.
    window->SetActive(true);
    EXPECT_EQ(Count("ShowStarted"), 2);
    EXPECT_EQ(panel->transform()->localScale(), Vector3::zero);
    RunUntil([&] { return animation->IsShowed(); });
    EXPECT_EQ(Count("Showed"), 2);
}

// The parameter is the number of seconds between the activation and the close.
class VWindowAnimationEarlyClose : public VWindowAnimationTest,
                                   public ::testing::WithParamInterface<double> {};

// Whether the close comes at once, during the opening's first half or just before its end,
// the opening never reports the window shown, neither before nor after OnClosed.
TEST_P(VWindowAnimationEarlyClose, ACloseDuringTheOpeningEndsTheOpening) {
    animation->IsDestroyed = false;
    window->SetActive(true);
    RunFor({GetParam()});
    animation->CloseHandle();
    RunFor({1.0});
    EXPECT_EQ(Names(), (std::vector<std::string>{"ShowStarted", "CloseStarted", "Closed"}));
    EXPECT_FALSE(animation->IsShowed());
    EXPECT_FALSE(window->activeSelf());
    // An opening that kept running after the close would have scaled the panel up again.
    EXPECT_EQ(panel->transform()->localScale(), Vector3::zero);
}

INSTANTIATE_TEST_SUITE_P(After, VWindowAnimationEarlyClose, ::testing::Values(0.0, 0.1, 0.3));

TEST_F(VWindowAnimationTest, ACloseDuringTheOpeningOfADestroyedWindowEndsWithTheWindow) {
    Ref<VWindowAnimation> alive = animation;
    window->SetActive(true);
    RunFor({0.1});
    animation->CloseHandle();
    RunFor({1.0});
    EXPECT_EQ(Names(), (std::vector<std::string>{"ShowStarted", "CloseStarted", "Closed"}));
    EXPECT_FALSE(alive);
}

// 0.05 s falls inside the pause, so the rest of the close is still pending when its window is
// destroyed and must not run on the dead object.
TEST_F(VWindowAnimationTest, AWindowDestroyedDuringThePauseRunsNothingMore) {
    window->SetActive(true);
    RunUntil([&] { return animation->IsShowed(); });
    animation->CloseHandle();
    RunFor({0.05});
    GameObject::Destroy(window);
    RunFor({1.0});
    EXPECT_EQ(Count("Closed"), 0);
}

TEST_F(VWindowAnimationTest, AWindowWithoutAnimatedChildrenStillReportsItsOpeningAndClose) {
    auto* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    GameObject::Create("Background", bare->transform());
    auto* bareAnimation = bare->AddComponent<VWindowAnimation>();
    std::vector<std::string> events;
    bareAnimation->OnShowStarted().Add([&] { events.push_back("ShowStarted"); });
    bareAnimation->OnShowed().Add([&] { events.push_back("Showed"); });
    bareAnimation->OnClosed().Add([&] { events.push_back("Closed"); });
    bare->SetActive(true);
    // With only a Background there is nothing to scale, so Showed is raised within SetActive,
    // before a frame has run.
    EXPECT_EQ(events, (std::vector<std::string>{"ShowStarted", "Showed"}));
    EXPECT_TRUE(bareAnimation->IsShowed());
    bareAnimation->CloseHandle();
    // The close keeps its pause even with nothing to shrink: no Closed after 0.1 s, but one by 0.2
    // s.
    RunFor({0.1});
    EXPECT_EQ(events.size(), 2u);
    RunFor({0.1});
    EXPECT_EQ(events, (std::vector<std::string>{"ShowStarted", "Showed", "Closed"}));
}

TEST_F(VWindowAnimationTest, AListenerThatClosesOnTheStartOfTheOpeningGetsNoShowed) {
    // Runs inside SetActive, while the opening is only starting. The fixture's handler was added
    // earlier, which is why ShowStarted is stamped before CloseStarted.
    animation->OnShowStarted().Add([&] { animation->CloseHandle(); });
    window->SetActive(true);
    RunFor({1.0});
    EXPECT_EQ(Names(), (std::vector<std::string>{"ShowStarted", "CloseStarted", "Closed"}));
}

}  // namespace
