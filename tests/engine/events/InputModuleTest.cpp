/*
 * Drives the StandaloneInputModule with injected keys, axes, touches and mouse positions, runs
 * frames, and compares what the recorders noted in the shared EventLog. The log holds one
 * "object:event" entry per handler call, in order, so expected logs check order as well as
 * content. Navigation tests start from SelectedControl, which leaves a selected object and an
 * empty log; pointer tests place an image on a canvas instead. Since the log is shared, it is
 * cleared on both sides of each test and after setup steps that write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/events/ICancelHandler.h"
#include "engine/events/IDeselectHandler.h"
#include "engine/events/IMoveHandler.h"
#include "engine/events/ISelectHandler.h"
#include "engine/events/ISubmitHandler.h"
#include "engine/events/IUpdateSelectedHandler.h"
#include "engine/ui/EventRecorders.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::EventLog;
using Log = std::vector<std::string>;

class NavigationRecorder : public testing::Recorder,
                           public IMoveHandler,
                           public ISubmitHandler,
                           public ICancelHandler,
                           public ISelectHandler,
                           public IDeselectHandler {
public:
    // Each move with its direction and the unscaled time it came at.
    std::vector<std::pair<MoveDirection, float>> moves;
    void OnMove(AxisEventData& e) override {
        moves.emplace_back(e.moveDir, Time::unscaledTime());
        Note("move");
    }
    void OnSubmit(BaseEventData&) override { Note("submit"); }
    void OnCancel(BaseEventData&) override { Note("cancel"); }
    void OnSelect(BaseEventData&) override { Note("select"); }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }
};

class SelectionKeeper : public testing::Recorder, public IUpdateSelectedHandler {
public:
    // Using the event tells the module that the selected object has taken this frame's input, so
    // no move, submit or cancel follows it.
    void OnUpdateSelected(BaseEventData& e) override {
        e.Use();
        Note("update");
    }
};

// The default module's navigation and life in the event system. Frames are 1/16 s
// long so that times add up exactly.
class InputModuleTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Host().SetFrameStep(1.0 / 16.0);
        EventLog().clear();
    }
    void TearDown() override {
        EventLog().clear();
        EngineTest::TearDown();
    }
    NavigationRecorder* SelectedControl() {
        system = testing::MakeEventSystem();
        // One frame makes the module current before anything is selected; the select entry caused
        // below is then cleared with the rest.
        RunFrames(1);
        auto* control = GameObject::Create("Control")->AddComponent<NavigationRecorder>();
        system->SetSelectedGameObject(control->gameObject());
        EventLog().clear();
        return control;
    }
    // The moves' times, counted from the first.
    static std::vector<std::pair<MoveDirection, float>> FromFirst(const NavigationRecorder& control) {
        auto moves = control.moves;
        // A control that heard no move has no first entry to count from, so the start falls back
        // to 0 and the empty list is returned.
        const float start = moves.empty() ? 0.0f : moves.front().second;
        for (auto& move : moves) move.second -= start;
        return moves;
    }

    EventSystem* system = nullptr;
};

using Moves = std::vector<std::pair<MoveDirection, float>>;

TEST_F(InputModuleTest, AHeldKeyMovesAtOnceAgainAfterTheDelayThenAtTheRepeatRate) {
    NavigationRecorder* control = SelectedControl();
    Input::InjectKeyDown(KeyCode::RightArrow);
    // Sixteen frames of 1/16 s: the press moves in frame 1, the first repeat comes 9 frames later
    // in frame 10 (9/16 = 0.5625), and the next ones every 2 frames (0.125 s) in frames 12, 14 and
    // 16.
    RunFor({1.0});
    EXPECT_EQ(FromFirst(*control), (Moves{{MoveDirection::Right, 0.0f},
                                          {MoveDirection::Right, 0.5625f},
                                          {MoveDirection::Right, 0.6875f},
                                          {MoveDirection::Right, 0.8125f},
                                          {MoveDirection::Right, 0.9375f}}));

    // Released and pressed again: a move at once.
    Input::InjectKeyUp(KeyCode::RightArrow);
    // The module needs a frame in which the key is up to see the hold end; the earlier moves are
    // then dropped so that the count covers the new press alone.
    RunFrames(1);
    control->moves.clear();
    Input::InjectKeyDown(KeyCode::RightArrow);
    RunFrames(1);
    EXPECT_EQ(control->moves.size(), 1u);
}

TEST_F(InputModuleTest, TurningAnAnalogueAxisOverWaitsTheRateAndRestartsTheDelay) {
    NavigationRecorder* control = SelectedControl();
    Input::InjectAxis("Horizontal", 0.9f);
    RunFor({0.625});  // the move at once and the first repeat
    Input::InjectAxis("Horizontal", -1.0f);
    // The turn is first seen in frame 11, one frame after the last move, and has to wait for frame
    // 12 (11/16 = 0.6875) to keep the 2-frame rate. The full delay then starts over: 9 frames
    // later is frame 21, at 20/16 = 1.25. The run ends with frame 22, before another repeat is
    // due.
    RunFor({0.75});
    EXPECT_EQ(FromFirst(*control), (Moves{{MoveDirection::Right, 0.0f},
                                          {MoveDirection::Right, 0.5625f},
                                          {MoveDirection::Left, 0.6875f},
                                          {MoveDirection::Left, 1.25f}}));
}

TEST_F(InputModuleTest, SubmitAndCancelInOneFrameAndWhatStopsNavigation) {
    struct Case {
        const char* name;
        bool navigation;
        bool keeper;  // the selected object uses its update-selected event
        Log expected;
    };
    const Case cases[] = {
        {"both reach the selected object", true, false, {"Control:move", "Control:submit", "Control:cancel"}},
        {"navigation switched off", false, false, {}},
        {"update-selected used", true, true, {"Control:update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationRecorder* control = SelectedControl();
        // It sits on the same object as the recorder, so a move, submit or cancel that still got
        // through would show in the log.
        if (c.keeper) control->gameObject()->AddComponent<SelectionKeeper>();
        system->SetSendNavigationEvents(c.navigation);
        // A move is used by nothing, so submit and cancel follow it in the same frame.
        Input::InjectKeyDown(KeyCode::UpArrow);
        Input::InjectKeyDown(KeyCode::Return);
        Input::InjectKeyDown(KeyCode::Escape);
        RunFrames(1);
        EXPECT_EQ(EventLog(), c.expected);
        // The cases share one engine, so keys are released and both objects destroyed here. The
        // log is cleared only after the frame that processes this, which keeps late entries out of
        // the next case.
        Input::InjectKeyUp(KeyCode::UpArrow);
        Input::InjectKeyUp(KeyCode::Return);
        Input::InjectKeyUp(KeyCode::Escape);
        Object::Destroy(system->gameObject());
        Object::Destroy(control->gameObject());
        RunFrames(1);
        EventLog().clear();
    }
}

TEST_F(InputModuleTest, AModuleProcessesInTheFrameItIsActivated) {
    testing::MakeEventSystem();
    Canvas* canvas = testing::MakeCanvas();
    testing::MakeImage("Button", canvas->transform(), Rect(100, 100, 100, 100))
        ->gameObject()
        ->AddComponent<testing::ClickRecorder>();
    // No frame has run yet, so activating the module and handling this touch must happen in the
    // same frame.
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    EXPECT_EQ(EventLog(), (Log{"Button:down"}));
}

TEST_F(InputModuleTest, IndirectTouchesAreIgnored) {
    testing::MakeEventSystem();
    Canvas* canvas = testing::MakeCanvas();
    testing::MakeImage("Button", canvas->transform(), Rect(100, 100, 100, 100))
        ->gameObject()
        ->AddComponent<testing::ClickRecorder>();
    RunFrames(1);
    // Same rectangle and point as in the test above, where an ordinary touch logs a press.
    Input::InjectTouchBegin(3, {150, 150}, TouchType::Indirect);
    RunFrames(1);
    Input::InjectTouchEnd(3, {150, 150});
    RunFrames(1);
    EXPECT_EQ(EventLog(), Log{});
}

TEST_F(InputModuleTest, DeactivatingTheModuleExitsEveryPointerAndClearsTheSelection) {
    NavigationRecorder* control = SelectedControl();
    Canvas* canvas = testing::MakeCanvas();
    testing::MakeImage("Hover", canvas->transform(), Rect(100, 100, 100, 100))
        ->gameObject()
        ->AddComponent<testing::HoverRecorder>();
    Input::InjectMousePosition({150, 150, 0});
    RunFrames(1);
    ASSERT_EQ(EventLog(), (Log{"Hover:enter"}));
    // The hovering mouse is tracked under the left button's id even though no button is down.
    ASSERT_TRUE(system->IsPointerOverGameObject(StandaloneInputModule::kMouseLeftId));
    EventLog().clear();

    // No frame runs between this call and the checks, so the exit and the deselection have to
    // arrive inside SetEnabled itself, the pointer's exit first.
    system->GetComponent<StandaloneInputModule>()->SetEnabled(false);
    EXPECT_EQ(EventLog(), (Log{"Hover:exit", "Control:deselect"}));
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(system->currentInputModule(), nullptr);
    EXPECT_FALSE(system->IsPointerOverGameObject(StandaloneInputModule::kMouseLeftId));
    (void)control;
}

}  // namespace
}  // namespace engine
