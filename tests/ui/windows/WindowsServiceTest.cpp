/*
 * Feeds WindowsService scripted requests and checks in which order windows open and close. A Case
 * lists Steps, Run carries them out, and probes on the windows write a journal that is compared
 * with the expected text, together with the open state at the end and the number of warnings.
 * ShowWindow only queues a request and a later frame opens it, so whether a step runs frames
 * decides which requests meet in the same pass. The remaining fixtures work without a journal and
 * cover the closed event, destroyed windows and windows that close while they wake.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "support/TestHost.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Ref;

// Probes know nothing of the fixture and write through this pointer, so it must be set whenever a
// WindowProbe is enabled or disabled.
std::vector<std::string>* journal = nullptr;

// Writes "+Name" when its window opens and "-Name" when it goes away.
class WindowProbe : public engine::MonoBehaviour {
protected:
    void OnEnable() override { journal->push_back("+" + gameObject()->name()); }
    void OnDisable() override { journal->push_back("-" + gameObject()->name()); }
};

// Answers Escape in its own Update, as a message box does.
class EscapeEater : public engine::MonoBehaviour {
protected:
    void Update() override {
        // The key press stays visible to the service as well, so the flag tells it to pass over
        // this one.
        if (Input::GetKeyDown(KeyCode::Escape)) WindowsService::Instance().SkipNextEscapeKeyDown = true;
    }
};

enum class Op {
    Show,       // queue the window (made on first use; animated when `animated`)
    Close,      // its own close: CloseHandle when animated, else deactivation
    Force,      // ForceShowLastWindow(level)
    Escape,     // Escape goes down for one frame
    EatEscape,  // Escape goes down while a message box answers it
    Keep,       // the window survives scene loads
    Load,       // a scene load
};

// Which fields count depends on `op`: `level` serves Show and Force, `window` names the target of
// Show, Close and Keep, and the flags below matter to Show, except `wait`, which applies to each
// operation.
struct Step {
    Op op;
    std::string window = {};
    int level = 0;
    bool modal = false;
    std::string parent = {};
    bool force = false;
    bool animated = false;
    bool wait = true;  // run the frame (and the close animation) after the step
};

// `warnings` defaults to 0, so a case that gives no number also checks that the parent warning was
// not logged.
struct Case {
    std::string name;
    std::vector<Step> steps;
    std::string expected;  // the windows' journal, space separated
    bool openAtEnd;
    int warnings = 0;
};

// Lets the test framework print a failing parameter by its name.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// The values follow the field order of Step up to `force`; `animated` and `wait` keep their
// defaults.
Step Show(std::string window, int level, bool modal = false, std::string parent = {}, bool force = false) {
    return {Op::Show, std::move(window), level, modal, std::move(parent), force};
}
Step ShowAnimated(std::string window, int level) {
    Step step = Show(std::move(window), level);
    step.animated = true;
    return step;
}
// Leaves out the frames after the step, so the next request joins the same pass: Queue(Show("A",
// 0)) followed by Show("B", 1) puts both in the queue before either can open.
Step Queue(Step step) {
    step.wait = false;
    return step;
}
Step Close(std::string window) {
    return {Op::Close, std::move(window)};
}

const char* const Warning = "Try to open window with parent while no one is opened! win.count: ";

class WindowsServiceTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &_journal;
        // Scenes that build nothing, so the journal holds only what the steps cause. Starting in
        // "First" makes Op::Load a change to another scene.
        engine::SceneManager::RegisterScene("First", [] {});
        engine::SceneManager::RegisterScene("Second", [] {});
        engine::SceneManager::LoadScene("First");
        RunFrames(1);
    }
    void TearDown() override {
        // The base teardown goes first because windows that are still open may run OnDisable
        // there, and the probe would then write through a null journal.
        EngineTest::TearDown();
        journal = nullptr;
    }

    // Reuses the window of that name while it is alive and builds a new one once its Ref has gone
    // empty. `animated` therefore counts only in the step that creates the window.
    GameObject* Window(const Step& step) {
        auto found = _windows.find(step.window);
        if (found != _windows.end() && found->second) return found->second.Get();
        auto* window = GameObject::Create(step.window);
        // Deactivated before the probe is added, so the first "+Name" comes from the service
        // opening the window and not from its construction.
        window->SetActive(false);
        GameObject::Create("Panel", window->transform());
        window->AddComponent<WindowProbe>();
        if (step.animated) window->AddComponent<VWindowAnimation>();
        _windows[step.window] = window;
        return window;
    }

    void PressEscape() {
        Input::InjectKeyDown(KeyCode::Escape);
        RunFrames(1);
        // Released after the frame, so a later PressEscape counts as a fresh press.
        Input::InjectKeyUp(KeyCode::Escape);
    }

    void Run(const Step& step) {
        auto& service = WindowsService::Instance();
        switch (step.op) {
            case Op::Show:
                service.ShowWindow(Window(step), step.level, step.modal, step.parent, step.force);
                break;
            case Op::Close: {
                // Needs an earlier Show of the same name: `at` throws for an unknown window, and
                // one that has been destroyed cannot be closed again.
                GameObject* window = _windows.at(step.window).Get();
                if (auto* animation = window->GetComponent<VWindowAnimation>())
                    animation->CloseHandle();
                else
                    window->SetActive(false);
                break;
            }
            case Op::Force:
                service.ForceShowLastWindow(step.level);
                break;
            case Op::Escape:
                PressEscape();
                break;
            // The box exists only for this one press, so the next Escape step reaches the service
            // with nobody answering it.
            case Op::EatEscape: {
                auto* box = GameObject::Create("MessageBox");
                box->AddComponent<EscapeEater>();
                PressEscape();
                GameObject::Destroy(box);
                break;
            }
            case Op::Keep:
                GameObject::DontDestroyOnLoad(_windows.at(step.window).Get());
                break;
            case Op::Load:
                engine::SceneManager::LoadScene("Second");
                break;
        }
        // Half a second outlasts the 0.35 s close of an animated window and leaves frames for the
        // next waiting window to open.
        if (step.wait) RunFor({0.5});
    }

    std::string Journal() const {
        std::string text;
        for (const auto& entry : _journal) text += (text.empty() ? "" : " ") + entry;
        return text;
    }

    std::vector<std::string> _journal;
    std::map<std::string, Ref<GameObject>> _windows;
};

TEST_P(WindowsServiceTest, OpensWindowsInTurn) {
    const Case& c = GetParam();
    for (const auto& step : c.steps) Run(step);
    EXPECT_EQ(Journal(), c.expected);
    EXPECT_EQ(WindowsService::Instance().HasOpenWindow(), c.openAtEnd);
    EXPECT_EQ(Host().CountLog(Warning), c.warnings) << Host().LogText();
}

// Windows of one level open one at a time. In the forced case P, Q and R all ask for level 2 in
// one pass: R is forced and goes first, closing R lets P in, and closing P lets Q in, giving "+A
// +R -R +P -P +Q". In the warning case X names a parent while nothing is open, so it stays queued,
// and the single warning expected after half a second of frames means it is not repeated each
// frame. In the scene load case W survives the load but still never opens, because its request was
// forgotten.
const Case Cases[] = {
    {"ParentChainOpensInOnePassAndClosesInReverse",
     {Queue(Show("A", 0)), Queue(Show("B", 1)), Show("C", 2, false, "B"), Close("C"), Close("B"), Close("A")},
     "+A +B +C -C -B -A",
     false},
    {"AModalTopWindowBlocksUntilItCloses",
     {Show("A", 0), Show("B", 1, true), Show("C", 2), Close("B")},
     "+A +B -B +C",
     true},
    {"AModalWindowOpenedInAPassDoesNotStopThatPass",
     {Queue(Show("A", 0)), Queue(Show("B", 1, true)), Show("C", 2)},
     "+A +B +C",
     true},
    {"EqualLevelsWaitForEachOther",
     {Show("A", 0), Queue(Show("B", 1)), Show("C", 1), Close("B")},
     "+A +B -B +C",
     true},
    {"AForcedWindowOpensBeforeTheWaitingOnesOfItsLevel",
     {Show("A", 0), Queue(Show("P", 2)), Queue(Show("Q", 2)), Show("R", 2, false, {}, true), Close("R"),
      Close("P")},
     "+A +R -R +P -P +Q",
     true},
    {"ForceShowLastWindowPutsTheLastOfTheLevelFirst",
     {Show("A", 0), Queue(Show("P", 1)), Queue(Show("Q", 1)), {Op::Force, {}, 1}},
     "+A +Q",
     true},
    {"TheRootOpensBeforeTheChildrenQueuedAheadOfIt",
     {Queue(Show("X", 2, false, "B")), Queue(Show("R", 0)), Show("B", 1)},
     "+R +B +X",
     true},
    {"ADuplicateShowIsIgnored",
     {Queue(Show("A", 0)), Show("A", 0), Show("A", 0), Close("A")},
     "+A -A",
     false},
    {"OnlyWindowsWithAParentWaitWithAWarning", {Show("X", 1, false, "B")}, "", false, 1},
    {"ASceneLoadForgetsEverything",
     {Show("A", 0), Show("B", 1, true), Show("W", 2), {Op::Keep, "W"}, {Op::Load}, Show("C", 0)},
     "+A +B -A -B +C",
     true},
    {"EscapeClosesTheTopWindowThroughItsAnimation",
     {ShowAnimated("A", 0), ShowAnimated("B", 1), {Op::Escape}},
     "+A +B -B",
     true},
    {"EscapeLeavesAWindowWithoutAnimationOpen", {Show("A", 0), {Op::Escape}}, "+A", true},
    {"AnEscapeAnsweredByAMessageBoxClosesNothingAndTheNextOneCloses",
     {ShowAnimated("A", 0), {Op::EatEscape}, {Op::Escape}},
     "+A -A",
     false},
    {"ALowerWindowClosingByItselfLeavesTheTopWindowOnTop",
     {Show("A", 0), Show("B", 1), Close("A"), Show("C", 1), Close("B")},
     "+A +B -A -B +C",
     true},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Steps, WindowsServiceTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.name; });

// `journal` is null in these tests, so their windows must not carry a WindowProbe.
class WindowsServiceEvents : public engine::testing::EngineTest {};

TEST_F(WindowsServiceEvents, OnWindowClosedFollowsEachAppliedClose) {
    auto& service = WindowsService::Instance();
    auto* a = GameObject::Create("A");
    a->SetActive(false);
    auto* b = GameObject::Create("B");
    b->SetActive(false);
    service.ShowWindow(a, WindowsService::ZERO_LEVEL);
    service.ShowWindow(b, WindowsService::FIRST_LEVEL);
    RunFrames(1);
    std::vector<bool> openWhenRaised;
    // Records the service's state at the moment of the event. Closing B leaves A open and gives
    // true, closing A empties the stack and gives false, so the window must be off the stack
    // before the event is raised.
    service.OnWindowClosed().Add([&] { openWhenRaised.push_back(service.HasOpenWindow()); });
    b->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(openWhenRaised, (std::vector<bool>{true, false}));
    b->SetActive(true);  // a closed window's hook is gone
    EXPECT_EQ(openWhenRaised.size(), 2u);
}

// Neither window gets a regular close: A is destroyed while open without CloseHandle, and the
// modal one before a frame could open it. The service has to drop both because of the destruction
// alone.
TEST_F(WindowsServiceEvents, ADestroyedWindowLeavesTheStackAndAQueuedOneNeverOpens) {
    auto& service = WindowsService::Instance();
    auto* a = GameObject::Create("A");
    a->SetActive(false);
    GameObject::Create("Panel", a->transform());
    a->AddComponent<VWindowAnimation>();
    service.ShowWindow(a, 0);
    RunFrames(1);
    auto* queued = GameObject::Create("Queued");
    queued->SetActive(false);
    service.ShowWindow(queued, 1, true);
    GameObject::Destroy(queued);
    GameObject::Destroy(a);
    RunFrames(2);
    EXPECT_FALSE(service.HasOpenWindow());
    EXPECT_EQ(Host().CountLog(Warning), 0);
}

// Closes its window as soon as it is shown: switched off, or destroyed.
class SelfCloser : public engine::MonoBehaviour {
public:
    bool destroy = false;

protected:
    // Runs while the service is still activating the window, so the close arrives in the middle of
    // the opening.
    void OnEnable() override {
        if (destroy)
            Destroy(gameObject());
        else
            gameObject()->SetActive(false);
    }
};

struct SelfClose {
    bool destroy;
    bool animated;
};

class WindowsServiceSelfClose : public engine::testing::EngineTest,
                                public ::testing::WithParamInterface<SelfClose> {};

// Both windows ask for level 0, so Next can open only once Notice is off the stack; an entry left
// behind would block it for good.
TEST_P(WindowsServiceSelfClose, AWindowThatClosesWhileItWakesLeavesTheStack) {
    auto& service = WindowsService::Instance();
    auto* notice = GameObject::Create("Notice");
    notice->SetActive(false);
    GameObject::Create("Panel", notice->transform());
    notice->AddComponent<SelfCloser>()->destroy = GetParam().destroy;
    if (GetParam().animated) notice->AddComponent<VWindowAnimation>();
    auto* next = GameObject::Create("Next");
    next->SetActive(false);
    service.ShowWindow(notice, 0);
    service.ShowWindow(next, 0);
    RunFrames(3);
    EXPECT_TRUE(next->activeSelf()) << "the next root opened after the first closed";
    EXPECT_TRUE(service.HasOpenWindow());
    // Closing Next must empty the stack, which shows that Notice left no entry beneath it.
    next->SetActive(false);
    EXPECT_FALSE(service.HasOpenWindow());
}

INSTANTIATE_TEST_SUITE_P(SwitchedOffOrDestroyed, WindowsServiceSelfClose,
                         ::testing::Values(SelfClose{false, false}, SelfClose{true, false},
                                           SelfClose{true, true}));

// The text puts the level first although the description is filled parent first, and it writes the
// flag as "True" with a capital.
TEST_F(WindowsServiceEvents, DescriptionsReadAsLevelModalParentAndName) {
    auto* window = GameObject::Create("Craft");
    WindowsService::WindowDescription description{"Barrack", 1, true, window};
    EXPECT_EQ(description.ToString(), "Level: 1; IsModal: True; Parent: Barrack; Name: Craft");
}

}  // namespace
