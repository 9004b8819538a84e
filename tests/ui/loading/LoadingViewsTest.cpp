/*
 * Drives a delayed busy overlay, a loading screen and its progress bar through simulated frames
 * and checks when each appears, fades and goes away. A base fixture fixes the frame step and loads
 * a scene that holds the overlay. A derived fixture registers the loading screen's prefab before a
 * test asks for the screen, and adds a state machine that remembers whether the hide event reached
 * it. Tests then request visibility, advance time and read back active state, opacity and the
 * listener's state, so the order of request and frames matters throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/input/KestromInputModule.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/dialogs/VSplash.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using ui_fixtures::SetField;

// Frames of 1/20 s, so times add up exactly.
class LoadingViewsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The step is also the resolution of the timing checks: a change is seen at a frame's end,
        // hence tolerances of 0.051 s, one frame plus a little rounding.
        Host().SetFrameStep(0.05);
        // The scene's own loader creates the overlay, so it belongs to "First" and goes when
        // another scene replaces it.
        engine::SceneManager::RegisterScene("First", [] {
            GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
        });
        engine::SceneManager::RegisterScene("Second", [] {});
        engine::SceneManager::LoadScene("First");
        RunFrames(1);
    }
    // Unscaled time, so the measured intervals don't depend on the time scale.
    double Now() const { return engine::Time::unscaledTimeAsDouble(); }
};

// --- Busy overlay -------------------------------------------------------------------

TEST_F(LoadingViewsTest, AnOverlayRequestShorterThanTheDelayNeverShows) {
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
    // Instance() finds the overlay although its object is inactive.
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    overlay->SetIsVisible(true);
    // IsVisible() answers for the request, not for the screen: it is true at once, while the
    // object stays inactive until the delay is over.
    EXPECT_TRUE(overlay->IsVisible());
    bool everShown = false;
    // Six frames of 0.05 s make 0.3 s, short of the half second delay. Looking after each frame
    // catches even a brief flash.
    for (int i = 0; i < 6; ++i) {
        RunFrames(1);
        everShown |= overlay->gameObject()->activeSelf();
    }
    overlay->SetIsVisible(false);
    // A full second runs past the moment the withdrawn request would have shown the overlay, so a
    // timer left behind would be noticed.
    RunFor({1.0});
    EXPECT_FALSE(everShown || overlay->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->IsVisible());

    // An unpaired false is ignored: the next request still needs its own false.
    overlay->SetIsVisible(false);
    overlay->SetIsVisible(true);
    // 0.55 s is one frame past the delay. Had the unpaired false been counted as -1, this request
    // would only reach 0 and the overlay would stay hidden.
    RunFor({0.55});
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    overlay->SetIsVisible(false);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
}

TEST_F(LoadingViewsTest, OverlappingRequestsShowHalfASecondAfterTheFirstAndHideWithTheLast) {
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    const double start = Now();
    overlay->SetIsVisible(true);
    RunFor({0.2});
    overlay->SetIsVisible(true);
    ASSERT_TRUE(RunUntil([&] { return overlay->gameObject()->activeSelf(); }));
    // The delay runs from the first request. If the second one, made at 0.2 s, restarted it, the
    // overlay would come at 0.7 s, outside the tolerance.
    EXPECT_NEAR(Now() - start, 0.5, 0.051);
    RunFor({0.5});
    overlay->SetIsVisible(false);  // the first ends at 1 s
    RunFor({0.2});
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    overlay->SetIsVisible(false);  // the second at 1.2 s
    // No frame runs between the last false and this check: showing is delayed, hiding is
    // immediate.
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->IsVisible());
}

TEST_F(LoadingViewsTest, TheOverlayIsAbsentOnceItsSceneHasGone) {
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    overlay->SetIsVisible(true);
    // The load comes while the half second delay is still running. The overlay goes with its
    // scene, so the local pointer must not be used after this.
    engine::SceneManager::LoadScene("Second");
    RunFor({1.0});  // its pending show has nothing left to show
    EXPECT_EQ(VLoadingOverlay::Instance(), nullptr);
}

// --- Loading screen -----------------------------------------------------------------

// Records the frames' opacity and when the state machines heard that the screen hid.
class LoadingScreenTest : public LoadingViewsTest {
protected:
    // The prefab has to be registered before the first call of Screen(), because the screen is
    // made from it on demand.
    void SetUp() override {
        LoadingViewsTest::SetUp();
        // Builds the hierarchy in code and wires the view's fields by hand. SetField picks the
        // member by its string, so these strings have to match the names the view uses.
        engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
            auto* group = root.AddComponent<engine::CanvasGroup>();
            // Starting transparent means that a later opacity of 1 can only come from a show.
            group->SetAlpha(0.0f);
            auto* screen = root.AddComponent<VLoadingScreen>();
            auto* logo = GameObject::Create("Background", root.transform())->AddComponent<engine::Image>();
            logo->SetSprite(std::make_shared<engine::Sprite>("picture", engine::Vector2(10, 10)));
            GameObject* hintBlock = GameObject::Create("Hint Block", root.transform());
            auto* hint = GameObject::Create("Hint", hintBlock->transform())->AddComponent<engine::Text>();
            GameObject* maker = GameObject::Create("Maker Logo", root.transform());
            auto* status = GameObject::Create("Status", root.transform())->AddComponent<engine::Text>();
            GameObject* barObject = GameObject::Create("Progress", root.transform());
            auto* slider = barObject->AddComponent<engine::Slider>();
            auto* bar = barObject->AddComponent<VLoadingProgressBar>();
            // Slider and bar share one object, so deactivating the slider's object hides the bar
            // as well.
            bar->SetProgressField(slider);
            SetField(*screen, "_canvasGroup", group);
            SetField(*screen, "_logoImage", logo);
            SetField(*screen, "_gameHint", hint);
            SetField(*screen, "_quindaraLogo", maker);
            SetField(*screen, "_statusTextField", status);
            SetField(*screen, "_progressBar", bar);
        });
        // "Heard" has no transition out, so one event is remembered for the rest of the test,
        // however late the test looks.
        auto fsm = std::make_unique<engine::Fsm>("Listener");
        fsm->AddState("Waiting").AddTransition(VLoadingScreen::HIDED_EVENT, "Heard");
        fsm->AddState("Heard");
        // The machine sits on an object of its own and is never passed to the screen, so the hide
        // event has to reach it without a reference from the test.
        machine = GameObject::Create("Listener")->AddComponent<engine::StateMachine>();
        machine->SetFsm(std::move(fsm));
        RunFrames(1);
    }
    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value.
    VLoadingScreen* Screen() {
        VLoadingScreen* screen = VLoadingScreen::Instance();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    float Alpha() { return Screen()->GetComponent<engine::CanvasGroup>()->alpha(); }
    bool Heard() const { return machine->ActiveStateName() == "Heard"; }
    // Shows the screen and waits until it is opaque.
    void ShowFully() {
        bool shown = false;
        // The observable gives its value when the fade-in has ended, not when the show is
        // requested.
        Screen()->SetVisible(true).Subscribe([&](rx::Unit) { shown = true; });
        ASSERT_TRUE(RunUntil([&] { return shown; }));
    }

    engine::StateMachine* machine = nullptr;
};

TEST_F(LoadingScreenTest, TheScreenIsMadeOnceFromItsResourceAndKeptAcrossScenes) {
    VLoadingScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The "(Clone)" suffix shows that the object was instantiated from the prefab.
    EXPECT_EQ(screen->gameObject()->name(), "LOADING SCREEN(Clone)");
    engine::SceneManager::LoadScene("Second");
    RunFrames(1);
    EXPECT_EQ(VLoadingScreen::Instance(), screen);
}

TEST_F(LoadingScreenTest, AHideOneSecondAfterTheShowWaitsOutThreeSecondsThenFadesAndReArms) {
    auto* splash = GameObject::Create("Splash")->AddComponent<VSplash>();
    GameObject::Create("EventSystem")->AddComponent<KestromInputModule>();
    // Taken before the show is requested, so the three seconds below count from the request and
    // include the fade-in.
    const double shownAt = Now();
    ShowFully();
    EXPECT_EQ(Alpha(), 1.0f);
    RunFrames(1);
    ASSERT_FALSE(splash->IsSubscribedToPointerUp());  // the screen was up when it started

    // Fading in and the extra frame have already used part of the first second, so only the rest
    // is run: after 0.3 s, another 0.7 s.
    RunFor({1.0 - (Now() - shownAt)});
    bool hidden = false;
    bool completed = false;
    Screen()->SetVisible(false).Subscribe([&](rx::Unit) { hidden = true; }, nullptr, [&] { completed = true; });
    ASSERT_TRUE(RunUntil([&] { return Heard(); }));
    const double heardAt = Now();
    // The hide was asked for at 1 s and waits two more seconds, until the screen has been up for
    // three.
    EXPECT_NEAR(heardAt - shownAt, 3.0, 0.051);
    // Still partly opaque when the listener hears of it: the event marks the start of the fade,
    // not its end.
    EXPECT_GT(Alpha(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return hidden; }));
    EXPECT_TRUE(completed);
    // The fade takes 0.25 s, five frames, counted from the event.
    EXPECT_NEAR(Now() - heardAt, 0.25, 0.051);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Screen()->gameObject()->activeSelf());

    ASSERT_TRUE(RunUntil([&] { return splash->IsSubscribedToPointerUp(); }));
    // The splash listens again one second after the event, about 0.75 s after the screen has
    // vanished, so pointer releases in between don't reach it.
    EXPECT_NEAR(Now() - heardAt, 1.0, 0.051);
}

TEST_F(LoadingScreenTest, AHideFiveSecondsAfterTheShowStartsAtOnceAndALateSubscriberGetsTheEnd) {
    ShowFully();
    RunFor({5.0});
    // Nobody subscribes yet. The hide runs because it was called, and the two checks below pass
    // without a frame or a subscriber.
    rx::Observable<rx::Unit> hide = Screen()->SetVisible(false);
    EXPECT_TRUE(Heard());
    EXPECT_LT(Alpha(), 1.0f);
    RunFor({1.0});
    int values = 0;
    bool completed = false;
    hide.Subscribe([&](rx::Unit) { ++values; }, nullptr, [&] { completed = true; });
    // The value went out when the fade ended and is not replayed; a late subscriber gets only the
    // completion.
    EXPECT_EQ(values, 0);
    EXPECT_TRUE(completed);
}

TEST_F(LoadingScreenTest, AShowDuringAPendingHideIsNotUndoneByIt) {
    ShowFully();
    bool hideYielded = false;
    bool hideEnded = false;
    Screen()->SetVisible(false).Subscribe([&](rx::Unit) { hideYielded = true; }, nullptr, [&] { hideEnded = true; });
    // One second in, the hide is still waiting for its three seconds, so the new show meets it
    // before any fade.
    RunFor({1.0});
    Screen()->SetVisible(true);
    EXPECT_TRUE(hideEnded);  // the stale hide is over, without its value
    EXPECT_FALSE(hideYielded);
    // Runs well past the point where the old hide would have fired. A surviving timer would move
    // the listener to "Heard" and deactivate the screen.
    RunFor({5.0});
    EXPECT_FALSE(Heard());
    EXPECT_TRUE(Screen()->gameObject()->activeSelf());
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(LoadingScreenTest, PicturesStatusHintAndClicks) {
    VLoadingScreen* screen = Screen();
    auto* logo = screen->transform()->Find("Background")->gameObject()->GetComponent<engine::Image>();
    const auto picture = std::make_shared<engine::Sprite>("picture", engine::Vector2(10, 10));
    // With a single picture in the list the random choice has one possible result. Shared pointers
    // compare by identity, so the logo's own sprite of the same name would not pass for it.
    SetField(*screen, "_sprites", std::vector<std::shared_ptr<engine::Sprite>>{picture});

    screen->SetRandomizeSprites(false);
    screen->SetVisible(true);
    EXPECT_EQ(logo->overrideSprite(), nullptr);  // its own picture for this show
    // Turning randomizing off holds for one show, which sets the flag back to true.
    EXPECT_TRUE(screen->RandomizeSprites());
    screen->SetVisible(true);
    EXPECT_EQ(logo->overrideSprite(), picture);
    // No pictures at all: the image keeps its own.
    SetField(*screen, "_sprites", std::vector<std::shared_ptr<engine::Sprite>>{});
    screen->SetVisible(true);
    // The override from the previous show is removed, not left in place.
    EXPECT_EQ(logo->overrideSprite(), nullptr);

    EXPECT_FALSE(screen->IsStatusTextVisible());
    screen->SetStatusText("No connection");
    EXPECT_TRUE(screen->IsStatusTextVisible());
    EXPECT_EQ(screen->StatusText(), "No connection");

    EXPECT_TRUE(screen->IsGameHintVisible());
    screen->SetIsGameHintVisible(false);
    EXPECT_TRUE(screen->transform()->Find("Maker Logo")->gameObject()->activeSelf());

    std::vector<std::string> opened;
    // Replaces the opener so that store clicks are recorded here and no browser starts.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    int loads = 0;
    rx::Disposable loaded = engine::SceneManager::sceneLoaded().Add([&](engine::Scene, engine::LoadSceneMode) { ++loads; });
    screen->SetIsNeedToReload(true);
    // Two clicks before the next frame still cause one load, so a double click doesn't reload
    // twice. The screen outlives the load, which is why its pointer can be used further down.
    screen->OnClickHandler();
    screen->OnClickHandler();
    RunFrames(1);
    EXPECT_EQ(loads, 1);
    screen->SetIsNeedToOpenStore(true);
    // Unlike the reload, opening the store happens on each click.
    screen->OnClickHandler();
    screen->OnClickHandler();
    EXPECT_EQ(opened.size(), 2u);
    // The handler and the URL opener capture locals of this test by reference, so both are removed
    // before the locals go out of scope.
    loaded.Dispose();
    engine::Application::SetUrlOpener(nullptr);
}

TEST_F(LoadingScreenTest, TheProgressBarFollowsOnlyItsLatestNotifier) {
    VLoadingProgressBar* bar = Screen()->ProgressBar();
    ASSERT_NE(bar, nullptr);
    auto* slider = bar->GetComponent<engine::Slider>();
    EXPECT_FALSE(slider->gameObject()->activeSelf());  // hidden when it wakes
    bar->Init(4.0f);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    auto first = bar->Progress();
    first->Report(2.0f);
    EXPECT_EQ(slider->value(), 2.0f);
    // Init() sets the maximum, so 2 of 4 is 50 percent.
    EXPECT_EQ(bar->PercentValue(), 50.0f);
    first->Report(8.0f);
    // The raw value is kept beyond the maximum; only the percentage is capped, here from 200 to
    // 100.
    EXPECT_EQ(bar->Value(), 8.0f);
    EXPECT_EQ(bar->PercentValue(), 100.0f);

    bar->Init(2.0f);
    auto second = bar->Progress();
    // The second Init() cut the first notifier off. Otherwise the value would become 1.5.
    first->Report(1.5f);
    EXPECT_EQ(bar->Value(), 0.0f);
    // From another thread the value reaches the bar on the main thread.
    std::thread worker([second] { second->Report(1.0f); });
    // Once joined, the report has been made but may not have been applied. WaitFor keeps the main
    // thread going until the value arrives.
    worker.join();
    ASSERT_TRUE(WaitFor([&] { return bar->Value() == 1.0f; }));
    EXPECT_EQ(slider->value(), 1.0f);

    bar->Init(0.0f);
    // A maximum of zero counts as finished, which avoids a division by zero.
    EXPECT_EQ(bar->PercentValue(), 100.0f);
    // The test holds its own copy of the notifier, so the notifier outlives the bar it reports to.
    engine::Object::Destroy(bar->gameObject());
    RunFrames(1);
    bar = nullptr;
    bar = nullptr;
    second->Report(2.0f);  // a gone bar: nothing happens
}

}  // namespace
