/*
 * Checks when a splash becomes ready, how it hooks itself to pointer input, passes a click through
 * and closes, and how an in-battle step counts its press hooks. The fixture builds an input
 * module, a canvas and a two-state machine; a splash is then made inactive, given its settings,
 * activated and run for some frames. Injected touches travel through the module's pointer events
 * to the hooked handlers. The outcome is read from the shared click log, the machine's active
 * state and the list of sounds played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/events/EventSystem.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/EventRecorders.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/dialogs/VSplash.h"
#include "ui/input/KestromInputModule.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Rect;
using engine::testing::EventLog;

// Adds one per handler call, so a step hooked twice reports two presses for a single touch.
class CountingStep : public InBattleSplash {
public:
    int presses = 0;

protected:
    void PointerDownHandler(engine::PointerEventData&) override { ++presses; }
};

class SplashTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Time moves in steps of 0.05 s, which limits how exactly a test can time an event.
        Host().SetFrameStep(0.05);
        // The log outlives a single test, so it is cleared both before and after one.
        EventLog().clear();
        GameObject* eventSystem = GameObject::Create("EventSystem");
        eventSystem->AddComponent<engine::EventSystem>();
        module = eventSystem->AddComponent<KestromInputModule>();
        canvas = engine::testing::MakeCanvas();
        auto fsm = std::make_unique<engine::Fsm>("Tutorial");
        // Only the hide event leads out of Shown, so finding the machine in Hidden proves that the
        // event was broadcast.
        fsm->AddState("Shown").AddTransition(VSplash::HIDE_EVENT, "Hidden");
        fsm->AddState("Hidden");
        machine = GameObject::Create("Tutorial")->AddComponent<engine::StateMachine>();
        machine->SetFsm(std::move(fsm));
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        RunFrames(1);
    }
    void TearDown() override {
        EventLog().clear();
        EngineTest::TearDown();
    }
    // A full-screen splash over the canvas, made inactive so its settings come first.
    VSplash* MakeSplash(int pauseMilliseconds = 0) {
        GameObject* object = engine::testing::MakeImage("Splash", canvas->transform(), Rect(0, 0, 1920, 1080))
                                 ->gameObject();
        object->SetActive(false);
        auto* splash = object->AddComponent<VSplash>();
        splash->PauseMilliseconds = pauseMilliseconds;
        return splash;
    }
    // Press and release fall in separate frames. The release frame has already run on return, so
    // its effects can be checked at once.
    void Tap(engine::Vector2 at) {
        Input::InjectTouchBegin(0, at);
        RunFrames(1);
        Input::InjectTouchEnd(0, at);
        RunFrames(1);
    }

    KestromInputModule* module = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::StateMachine* machine = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(SplashTest, ReadyAtStartWithoutAPauseAndAfterItWithOne) {
    struct Row {
        int pause;
        double readyAfter;
    };
    // The pause is in milliseconds and the expected time in seconds: 1500 becomes 1.5, while a
    // splash without a pause is ready on the first 0.05 s frame.
    for (const Row row : {Row{0, 0.05}, Row{1500, 1.5}}) {
        SCOPED_TRACE(row.pause);
        VSplash* splash = MakeSplash(row.pause);
        splash->gameObject()->SetActive(true);
        // Subscribed after creation, as its creator does: still in time.
        double readyAt = -1;
        const double start = engine::Time::timeAsDouble();
        // The check inside the handler requires a paused splash to be active again before it
        // reports ready, not after.
        rx::Disposable ready = splash->OnReady().Add([&] {
            readyAt = engine::Time::timeAsDouble() - start;
            EXPECT_TRUE(splash->gameObject()->activeSelf());
        });
        // A splash with a pause hides itself during activation, so activeSelf is already false
        // here for 1500 and still true for 0.
        EXPECT_EQ(splash->gameObject()->activeSelf(), row.pause == 0);
        // The start value of -1 means not ready yet. The assert ends the test if the event never
        // comes, so that -1 is not compared as a time.
        ASSERT_TRUE(RunUntil([&] { return readyAt >= 0; }));
        // The tolerance is one 0.05 s frame plus a little for rounding.
        EXPECT_NEAR(readyAt, row.readyAfter, 0.051);
        RunFrames(1);
        EXPECT_TRUE(splash->IsSubscribedToPointerUp());  // no loading screen in the scene
        engine::Object::Destroy(splash->gameObject());
        RunFrames(1);
    }
}

TEST_F(SplashTest, HookingTwiceKeepsOneHookAndADestroyedSplashLetsGo) {
    VSplash* splash = MakeSplash();
    splash->gameObject()->SetActive(true);
    RunFrames(1);
    // This count includes the splash's own hook from its first frame, and the later checks compare
    // against it rather than against a fixed number.
    const int hooked = module->OnPointerUp.HandlerCount();
    splash->SubscribeToPointerUp();
    splash->SubscribeToPointerUp();
    EXPECT_EQ(module->OnPointerUp.HandlerCount(), hooked);
    engine::Object::Destroy(splash->gameObject());
    // No frame runs after Destroy, so the hook has to be released during that call.
    EXPECT_EQ(module->OnPointerUp.HandlerCount(), hooked - 1);
}

TEST_F(SplashTest, WhileTheLoadingScreenIsUpTheSplashIsNotHooked) {
    // The object carries nothing but the name, and that alone keeps the splash from hooking.
    GameObject::Create(VSplash::LOADING_SCREEN_NAME);
    VSplash* splash = MakeSplash();
    splash->gameObject()->SetActive(true);
    RunFrames(2);
    EXPECT_FALSE(splash->IsSubscribedToPointerUp());
}

TEST_F(SplashTest, SearchUpWithNameFindsTheObjectOrAnAncestorButNotTheRoot) {
    GameObject* root = GameObject::Create("Root");
    GameObject* shop = GameObject::Create("Shop", root->transform());
    GameObject* button = GameObject::Create("Buy", shop->transform());
    GameObject* icon = GameObject::Create("Icon", button->transform());
    struct Row {
        const char* name;
        GameObject* start;
        GameObject* found;
    };
    const Row rows[] = {
        {"Icon", icon, icon},      {"Buy", icon, button},  {"Shop", icon, shop},
        {"Root", icon, nullptr},   {"Root", root, root},   {"Other", icon, nullptr},
        {"Other", root, nullptr},
    };
    // The climb tests the start object first and stops short of the top: Root is not found from
    // Icon, but is found when it is the start itself.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " from " + row.start->name());
        EXPECT_EQ(VSplash::SearchUpWithName(row.name, row.start), row.found);
    }
    EXPECT_EQ(VSplash::SearchUpWithName("Icon", nullptr), nullptr);
}

TEST_F(SplashTest, AReleasePassesOneClickToTheFirstMaskedControlAndClosesAfterTheBroadcast) {
    GameObject* second = engine::testing::MakeImage("Second", canvas->transform(), Rect(100, 100, 200, 200))
                             ->gameObject();
    second->AddComponent<engine::testing::ClickRecorder>();
    // The icon lies on the control and has no recorder, so a tap on it reaches Second only by
    // climbing to the parent.
    engine::testing::MakeImage("Icon", second->transform(), Rect(0, 0, 50, 50));
    VSplash* splash = MakeSplash();
    splash->SetContinueClick(true);
    // No object is called First, so the search has to go on to the next name.
    splash->ContinueClickMask() = {"First", "Second"};
    splash->SetCloseOnPointerClick(true);
    splash->gameObject()->SetActive(true);
    std::vector<std::string> order;
    // Noting the machine's state inside the handler captures the order: the hide event must
    // already have moved it to Hidden when ok is raised.
    rx::Disposable ok = splash->OnOk().Add([&] { order.push_back("ok after " + machine->ActiveStateName()); });
    RunFrames(1);

    Tap({120, 120});
    // One click only, although the icon and its control both lie under the pointer.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"Second:click"}));
    EXPECT_EQ(order, (std::vector<std::string>{"ok after Hidden"}));

    // Nothing masked under the pointer: no click, still closes.
    EventLog().clear();
    // Second spans 100 to 300 on both axes, so this point misses it.
    Tap({1000, 1000});
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(SplashTest, TheOkControlClicksAndRaisesOkWithoutTheBroadcast) {
    VSplash* splash = MakeSplash();
    splash->gameObject()->SetActive(true);
    int oks = 0;
    rx::Disposable ok = splash->OnOk().Add([&] { ++oks; });
    RunFrames(1);
    // Unlike closing by a release, this path plays the click sound and raises ok but leaves the
    // machine in Shown.
    splash->OnOkGUIHandle();
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"KestromAudio / Click"}));
    EXPECT_EQ(machine->ActiveStateName(), "Shown");
    // Neither flag set: a release anywhere does nothing.
    Tap({10, 10});
    EXPECT_EQ(oks, 1);
    // A sound that cannot play is logged and the control still works.
    InterfaceSound::SetPlayer([](const std::string& name) { throw std::out_of_range("no sound " + name); });
    splash->OnOkGUIHandle();
    EXPECT_EQ(oks, 2);
    EXPECT_TRUE(Host().HasLog("no sound KestromAudio / Click"));
}

TEST_F(SplashTest, AnInBattleStepHearsPressesOncePerHook) {
    // A leaf step hooks itself as it starts; one call more hooks it twice.
    auto* step = GameObject::Create("0")->AddComponent<CountingStep>();
    RunFrames(1);
    EXPECT_EQ(step->PointerDownHookCount(), 1);
    step->SubscribeToPointerDown();
    Tap({10, 10});
    EXPECT_EQ(step->presses, 2);
    step->UnsubscribeToPointerDown();
    Tap({10, 10});
    // Unsubscribing removes one hook of the two, so this tap adds a single press: 2 + 1 = 3.
    EXPECT_EQ(step->presses, 3);
    // Destroyed with two hooks: both go.
    step->SubscribeToPointerDown();
    const int handlers = module->OnPointerDown.HandlerCount();
    engine::Object::Destroy(step->gameObject());
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), handlers - 2);

    // Without an input module nothing is hooked.
    engine::Object::Destroy(module->gameObject());
    RunFrames(1);
    auto* alone = GameObject::Create("1")->AddComponent<CountingStep>();
    // Called directly, without waiting for the step to start, so the zero below covers an explicit
    // request too.
    alone->SubscribeToPointerDown();
    EXPECT_EQ(alone->PointerDownHookCount(), 0);
}

}  // namespace
