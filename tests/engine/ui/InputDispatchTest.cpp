/*
 * Drives the event system with injected touches, mouse moves, buttons and wheel, and checks the
 * exact order of the handler calls that follow. Each test builds images with recorder components
 * under one canvas, injects input, runs a frame so the input is processed, then takes the log and
 * compares it. Injection alone calls no recorder in these checks: the frame between an injection
 * and its expectation is what delivers the events. The log is shared by the whole program, so the
 * fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventRecorders.h"
#include "UiTestScene.h"
#include "engine/core/Input.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::EventLog;
using testing::MakeCanvas;
using testing::MakeEventSystem;
using testing::MakeImage;
using Log = std::vector<std::string>;

// Pointer input through the default module: what reaches which handler, frame by frame.
// Everything sits away from the screen origin, where the idle mouse rests.
class InputDispatchTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        system = MakeEventSystem();
        canvas = MakeCanvas();
        RunFrames(1);  // the module becomes active
        // Drops whatever the set-up frame may have logged, so a test's first TakeLog holds only
        // its own events.
        EventLog().clear();
    }
    void TearDown() override {
        EventLog().clear();
        EngineTest::TearDown();
    }
    // Puts the recorder on the same object as an image, which gives the raycast something to hit.
    // The area is relative to the lower left corner of the parent, or of the canvas when no parent
    // is given.
    template <class T>
    T* Add(const char* name, Rect area, Transform* parent = nullptr) {
        return MakeImage(name, parent ? parent : canvas->transform(), area)
            ->gameObject()
            ->template AddComponent<T>();
    }
    // Copies, then clears, so each expectation sees only the events since the previous call.
    Log TakeLog() {
        Log log = EventLog();
        EventLog().clear();
        return log;
    }

    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(InputDispatchTest, ATapClicksTheHandlerUpTheHierarchy) {
    auto* button = Add<testing::ClickRecorder>("Button", Rect(100, 100, 200, 100));
    MakeImage("Label", button->transform(), Rect(10, 10, 50, 50));  // hit first, handles nothing

    // Label covers 110 to 160 on both axes, so (120, 120) lands on it and the press has to climb
    // to Button. The release 5 pixels further right is still on Label and counts as the same tap.
    Input::InjectTouchBegin(0, {120, 120});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"Button:down"}));
    Input::InjectTouchEnd(0, {125, 120});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"Button:up", "Button:click"}));
    EXPECT_EQ(button->lastClickCount, 1);
}

TEST_F(InputDispatchTest, AReleaseAwayFromThePressedHandlerDoesNotClick) {
    Add<testing::ClickRecorder>("Button", Rect(100, 100, 100, 100));
    MakeImage("Elsewhere", canvas->transform(), Rect(400, 100, 100, 100));
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    // (450, 150) lies on Elsewhere. The pressed Button still gets its up event, so a handler can
    // always undo its pressed state, but no click follows.
    Input::InjectTouchEnd(0, {450, 150});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"Button:down", "Button:up"}));
}

TEST_F(InputDispatchTest, DragsBeginPastTheThresholdAndDropOnTheHandlerUnderTheFinger) {
    // The finger goes down at (100, 100), moves to moveTo, and lifts at releaseAt. A move to (105,
    // 105) covers about 7.1 pixels, under the threshold of 10; a move to (130, 100) covers 30 and
    // starts the drag. Once it starts, Handle gets its up event before the first drag event and
    // can no longer click, even if the finger returns to it.
    struct Case {
        const char* name;
        Vector2 moveTo;
        Vector2 releaseAt;
        Log log;
    };
    // The press lands on Handle (a click handler) inside Slider (a drag handler); the drag
    // threshold is 10 pixels.
    const Case cases[] = {
        {"BelowTheThresholdStaysAClick",
         {105, 105},
         {105, 105},
         {"Handle:down", "Slider:potential", "Handle:up", "Handle:click"}},
        {"PastTheThresholdDragsAndDrops",
         {130, 100},
         {430, 120},
         {"Handle:down", "Slider:potential", "Slider:begin", "Handle:up", "Slider:drag", "Target:drop",
          "Slider:end"}},
        {"ReleasedBackOnTheHandleStillNoClick",
         {130, 100},
         {105, 105},
         {"Handle:down", "Slider:potential", "Slider:begin", "Handle:up", "Slider:drag", "Slider:end"}},
    };
    for (const Case& c : cases) {
        // Slider covers 50 to 250 across and 50 to 150 up. Handle, at (40, 40) inside it, covers
        // 90 to 120 both ways, so the press at (100, 100) and a release at (105, 105) both hit
        // Handle.
        auto* slider = Add<testing::DragRecorder>("Slider", Rect(50, 50, 200, 100));
        Add<testing::ClickRecorder>("Handle", Rect(40, 40, 30, 30), slider->transform());
        auto* target = Add<testing::DropRecorder>("Target", Rect(400, 100, 100, 100));
        // Covers Target exactly and takes no drop itself, so the drop has to climb to its parent.
        MakeImage("TargetFace", target->transform(), Rect(0, 0, 100, 100));

        // The same finger id on begin, move and end ties the three injections to one touch.
        Input::InjectTouchBegin(7, {100, 100});
        RunFrames(1);
        Input::InjectTouchMove(7, c.moveTo);
        RunFrames(1);
        RunFrames(1);  // held still: no further drag events
        Input::InjectTouchEnd(7, c.releaseAt);
        RunFrames(1);
        EXPECT_EQ(TakeLog(), c.log) << c.name;
        // The next case puts new objects in the same places, so the old ones must be gone first.
        Object::Destroy(slider->gameObject());
        Object::Destroy(target->gameObject());
        RunFrames(1);
    }
}

TEST_F(InputDispatchTest, TheWheelScrollsTheHandlerAboveThePointer) {
    auto* list = Add<testing::ScrollRecorder>("List", Rect(100, 100, 300, 300));
    MakeImage("Row", list->transform(), Rect(0, 0, 300, 50));
    // (150, 120) is on Row, which spans 100 to 400 across and 100 to 150 up and has no scroll
    // handler. The event climbs to List with its delta unchanged.
    Input::InjectMousePosition({150, 120, 0});
    RunFrames(1);
    Input::InjectScroll({0, -2});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"List:scroll"}));
    EXPECT_FLOAT_EQ(list->lastDelta.y, -2.0f);
}

TEST_F(InputDispatchTest, TheMouseEntersAndLeavesUpToTheCommonParent) {
    auto* panel = Add<testing::HoverRecorder>("Panel", Rect(100, 100, 400, 200));
    // On screen A spans 100 to 200 and B 300 to 400 across, both inside Panel. Going from A to B
    // therefore stays within Panel, which gets neither exit nor enter. Enter and exit are both
    // logged from the inner object outwards.
    Add<testing::HoverRecorder>("A", Rect(0, 0, 100, 100), panel->transform());
    Add<testing::HoverRecorder>("B", Rect(200, 0, 100, 100), panel->transform());
    Input::InjectMousePosition({150, 150, 0});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"A:enter", "Panel:enter"}));
    Input::InjectMousePosition({350, 150, 0});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"A:exit", "B:enter"}));
    Input::InjectMousePosition({900, 900, 0});
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"B:exit", "Panel:exit"}));
}

TEST_F(InputDispatchTest, MouseClicksCountWhenQuickOnTheSameObject) {
    struct Case {
        double pause;
        int count;
    };
    const Case cases[] = {{0.2, 2}, {0.4, 1}};
    for (const Case& c : cases) {
        auto* button = Add<testing::ClickRecorder>("Button", Rect(100, 100, 100, 100));
        Input::InjectMousePosition({150, 150, 0});
        // Down and up are injected together and handled in one frame. The long frame after the
        // first click sets the gap: about 0.217 seconds for a pause of 0.2, which counts as a
        // double click, and about 0.417 for 0.4, which starts again at 1.
        for (int click = 0; click < 2; ++click) {
            Input::InjectMouseButtonDown(0);
            Input::InjectMouseButtonUp(0);
            Host().Frame(1.0 / 60.0);
            Host().Frame(click == 0 ? c.pause : 1.0 / 60.0);
        }
        EXPECT_EQ(button->lastClickCount, c.count) << c.pause;
        // A new button for each case starts with lastClickCount at 0, so a count can't leak from
        // the case before.
        Object::Destroy(button->gameObject());
        RunFrames(1);
    }
}

TEST_F(InputDispatchTest, WhileAFingerIsDownTheMouseIsNotProcessed) {
    Add<testing::ClickRecorder>("Button", Rect(100, 100, 100, 100));
    // The finger rests at (500, 500), off the button, and is never lifted. The mouse press that
    // follows is right on the button and would log "Button:down" if it were processed.
    Input::InjectTouchBegin(0, {500, 500});
    RunFrames(1);
    Input::InjectMousePosition({150, 150, 0});
    Input::InjectMouseButtonDown(0);
    RunFrames(1);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(system->IsPointerOverGameObject(0) == false);
}

}  // namespace
}  // namespace engine
