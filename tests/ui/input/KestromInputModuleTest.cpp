/*
 * Injects touches, mouse actions and keys into the engine's input, runs frames and checks what the
 * module raises and in which order. Recorders on scene objects write lines such as "Button:down"
 * into the same log as the module's three notifications, so a single vector shows how handlers and
 * notifications interleave. An injection is handled when the next frame runs, which is why the
 * tests inject first and call Frame afterwards. Other checks look at the pointer records, the
 * selection and what is left when the module is switched off in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/events/EventSystem.h"
#include "engine/events/IMoveHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/ISelectHandler.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventRecorders.h"
#include "engine/ui/UiTestScene.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"
#include "ui/input/KestromInputModule.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::PointerEventData;
using engine::Rect;
using engine::Vector2;
using engine::testing::EventLog;
using Log = std::vector<std::string>;

// Keeps the unscaled time of each move event it gets, not the direction, since the repeat-rate
// test compares times.
class Selectable : public engine::testing::Recorder, public engine::IMoveHandler, public engine::ISelectHandler {
public:
    std::vector<float> moves;
    void OnMove(engine::AxisEventData&) override { moves.push_back(engine::Time::unscaledTime()); }
    void OnSelect(engine::BaseEventData&) override {}
};

// Switches the module off from its pointer-down handler.
class ModuleSwitch : public engine::MonoBehaviour, public engine::IPointerDownHandler {
public:
    // Must be set before the first press, as the handler uses it without a check.
    engine::Behaviour* module = nullptr;
    void OnPointerDown(PointerEventData&) override {
        // Logged before the switch, so the line stands even though the module raises nothing after
        // it.
        EventLog().push_back("Switch:down");
        module->SetEnabled(false);
    }
};

// A scene with the game's module on its event system and one overlay canvas of scale 1,
// so rectangles are screen pixels. The three notifications write "N:down", "N:up" and
// "N:drag" (with the pointer id when it is not finger 0) into the shared event log.
class KestromInputModuleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog().clear();
        GameObject* object = GameObject::Create("EventSystem");
        system = object->AddComponent<engine::EventSystem>();
        module = object->AddComponent<KestromInputModule>();
        canvas = engine::testing::MakeCanvas();
        // Builds a handler for one kind of notification. The handler captures the pointer and not
        // a copy of the text, which stays valid for the string literals passed below; a temporary
        // string would dangle.
        const auto note = [](const char* kind) {
            return [kind](PointerEventData& data) {
                std::string line = std::string("N:") + kind;
                // So finger 0 gives "N:down", the left mouse button "N:down(-1)" and mouse button
                // 1 "N:down(-2)".
                if (data.pointerId != 0) line += "(" + std::to_string(data.pointerId) + ")";
                EventLog().push_back(line);
            };
        };
        watchers.push_back(module->OnPointerDown.Add(note("down")));
        watchers.push_back(module->OnPointerUp.Add(note("up")));
        watchers.push_back(module->OnPointerDrag.Add(note("drag")));
    }
    void TearDown() override {
        // One test destroys the module before this runs, so Dispose must also cope with a
        // subscription whose module is gone.
        for (auto& w : watchers) w.Dispose();
        EventLog().clear();
        EngineTest::TearDown();
    }
    GameObject* Box(const char* name, Rect area, engine::Transform* parent = nullptr) {
        return engine::testing::MakeImage(name, parent ? parent : canvas->transform(), area)->gameObject();
    }
    // The log of one frame.
    Log Frame() {
        // Cleared first, so the result covers this frame alone; lines written between frames are
        // lost. The log is returned by copy and stays as it was when later frames run.
        EventLog().clear();
        RunFrames(1);
        return EventLog();
    }

    engine::EventSystem* system = nullptr;
    KestromInputModule* module = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<rx::Disposable> watchers;
};

TEST_F(KestromInputModuleTest, ATapRaisesDownAfterThePressAndUpBeforeTheRelease) {
    GameObject* button = Box("Button", Rect(100, 100, 100, 100));
    button->AddComponent<engine::testing::ClickRecorder>();
    button->AddComponent<engine::testing::DragRecorder>();

    // The module wakes on this touch and handles it in the same frame.
    Input::InjectTouchBegin(0, {150, 150});
    // The press handling runs first and the notification after it; the drag notification then
    // comes in the same frame although the finger has not moved.
    EXPECT_EQ(Frame(), (Log{"Button:down", "Button:potential", "N:down", "N:drag"}));
    EXPECT_EQ(system->currentInputModule(), module);
    EXPECT_TRUE(module->IsPointerOverGameObject(0));

    Input::InjectTouchEnd(0, {150, 150});
    // On release the order is turned round: the notification precedes the handlers, and no
    // "N:drag" is raised in that frame.
    EXPECT_EQ(Frame(), (Log{"N:up", "Button:up", "Button:click"}));
    EXPECT_FALSE(module->IsPointerOverGameObject(0));  // the record is gone

    // Released beside the button: up but no click.
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    Input::InjectTouchMove(0, {152, 150});
    RunFrames(1);
    // The up goes to the object that was pressed, wherever the finger is; a click needs the
    // release to be over that object too.
    Input::InjectTouchEnd(0, {400, 400});
    EXPECT_EQ(Frame(), (Log{"N:up", "Button:up"}));
}

TEST_F(KestromInputModuleTest, AStillFingerIsReportedEveryFrameWithoutDragEvents) {
    GameObject* button = Box("Button", Rect(100, 100, 100, 100));
    button->AddComponent<engine::testing::DragRecorder>();
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), (Log{"N:drag"}));
}

TEST_F(KestromInputModuleTest, ADragWhosePressedObjectIsNotTheDragObjectEndsInADrop) {
    GameObject* list = Box("List", Rect(0, 0, 300, 300));
    // The item takes clicks but not drags, so the press lands on the item and the drag passes up
    // to its parent list.
    list->AddComponent<engine::testing::DragRecorder>();
    GameObject* item = Box("Item", Rect(50, 50, 100, 100), list->transform());
    item->AddComponent<engine::testing::ClickRecorder>();
    Box("Slot", Rect(500, 0, 100, 100))->AddComponent<engine::testing::DropRecorder>();

    Input::InjectTouchBegin(0, {100, 100});
    EXPECT_EQ(Frame(), (Log{"Item:down", "List:potential", "N:down", "N:drag"}));
    // Within the threshold (10 px): nothing starts.
    Input::InjectTouchMove(0, {105, 100});
    EXPECT_EQ(Frame(), (Log{"N:drag"}));
    // 20 pixels from the press at x = 100 exceeds the threshold of 10. The drag begins on the
    // list, and the item, being a different object, gets its up now, which cancels its click.
    Input::InjectTouchMove(0, {120, 100});
    EXPECT_EQ(Frame(), (Log{"List:begin", "Item:up", "List:drag", "N:drag"}));
    Input::InjectTouchMove(0, {140, 100});
    EXPECT_EQ(Frame(), (Log{"List:drag", "N:drag"}));
    Input::InjectTouchMove(0, {550, 50});
    EXPECT_EQ(Frame(), (Log{"List:drag", "N:drag"}));
    Input::InjectTouchEnd(0, {550, 50});
    // The slot gets its drop before the list's drag ends. The item is missing because its press
    // was closed when the drag began.
    EXPECT_EQ(Frame(), (Log{"N:up", "Slot:drop", "List:end"}));
}

TEST_F(KestromInputModuleTest, AnInterfaceDragCanBeDroppedOnA3DObject) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<engine::PhysicsRaycaster>();
    GameObject* target = GameObject::Create("Target");
    // Straight ahead of a camera left at the origin, so the ray through the centre of the screen
    // meets it.
    target->transform()->SetPosition({0, 0, 5});
    target->AddComponent<engine::BoxCollider>();
    target->AddComponent<engine::testing::DropRecorder>();
    Box("Card", Rect(0, 0, 100, 100))->AddComponent<engine::testing::DragRecorder>();
    const Vector2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);

    Input::InjectTouchBegin(0, {50, 50});
    RunFrames(1);
    Input::InjectTouchMove(0, {200, 200});
    RunFrames(1);
    Input::InjectTouchMove(0, centre);
    RunFrames(1);
    Input::InjectTouchEnd(0, centre);
    EXPECT_EQ(Frame(), (Log{"N:up", "Target:drop", "Card:end"}));
}

TEST_F(KestromInputModuleTest, TwoMousePressesCountAsADoubleClickOnlyWithinThreeTenths) {
    struct Case {
        double gap;
        int clickCount;
    };
    // The frames run between the two presses add their own steps to the gap, so the values keep
    // clear of 0.3 on either side.
    for (const Case c : {Case{0.2, 2}, Case{0.4, 1}}) {
        SCOPED_TRACE(c.gap);
        GameObject* button = Box("Button", Rect(100, 100, 100, 100));
        auto* recorder = button->AddComponent<engine::testing::ClickRecorder>();
        Input::InjectMousePosition({150, 150, 0});
        RunFrames(1);
        Input::InjectMouseButtonDown(0);
        RunFrames(1);
        Input::InjectMouseButtonUp(0);
        RunFrames(1);
        ASSERT_EQ(recorder->lastClickCount, 1);
        Host().Frame(c.gap);
        Input::InjectMouseButtonDown(0);
        RunFrames(1);
        Input::InjectMouseButtonUp(0);
        RunFrames(1);
        EXPECT_EQ(recorder->lastClickCount, c.clickCount);
        // The next case gets a new button: clicking the same one again could fall within 0.3 of
        // the last click and count on.
        engine::Object::Destroy(button);
        RunFrames(1);
    }
    // Every touch is a new record: its taps always count 1.
    GameObject* button = Box("Tapped", Rect(100, 100, 100, 100));
    auto* recorder = button->AddComponent<engine::testing::ClickRecorder>();
    for (int i = 0; i < 2; ++i) {
        Input::InjectTouchBegin(0, {150, 150});
        RunFrames(1);
        Input::InjectTouchEnd(0, {150, 150});
        RunFrames(1);
        EXPECT_EQ(recorder->lastClickCount, 1);
    }
}

TEST_F(KestromInputModuleTest, ATouchThatBeganAndEndedBeforeItsFirstFrameIsPressedAndReleasedAtOnce) {
    Box("Button", Rect(100, 100, 100, 100))->AddComponent<engine::testing::ClickRecorder>();
    RunFrames(1);
    // The touch begins while the module is off, so its first frame here is its last.
    module->SetEnabled(false);
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    module->SetEnabled(true);
    // The touch began one frame ago, unseen by the module, and now arrives already ended. Press
    // and release are both raised in this frame, with no "N:drag" between them.
    Input::InjectTouchEnd(0, {150, 150});
    EXPECT_EQ(Frame(), (Log{"Button:down", "N:down", "N:up", "Button:up", "Button:click"}));
    // Its record is gone: with no touch left only the mouse reports.
    EXPECT_EQ(Frame(), (Log{"N:drag(-1)"}));
}

TEST_F(KestromInputModuleTest, WhileATouchExistsTheMouseIsNotProcessed) {
    Box("Button", Rect(100, 100, 100, 100))->AddComponent<engine::testing::ClickRecorder>();
    Input::InjectTouchBegin(0, {500, 500});
    RunFrames(1);
    Input::InjectMousePosition({150, 150, 0});
    Input::InjectMouseButtonDown(0);
    EXPECT_EQ(Frame(), (Log{"N:drag"}));
    Input::InjectMouseButtonUp(0);
    // The ending touch still counts as one in this frame, so the mouse button's release is not
    // reported either.
    Input::InjectTouchEnd(0, {500, 500});
    EXPECT_EQ(Frame(), (Log{"N:up"}));
}

TEST_F(KestromInputModuleTest, TheMouseReportsItsLeftRecordEveryFrameAndEachButtonsOwnPresses) {
    GameObject* button = Box("Button", Rect(100, 100, 100, 100));
    button->AddComponent<engine::testing::ClickRecorder>();
    button->AddComponent<engine::testing::HoverRecorder>();
    Input::InjectMousePosition({10, 10, 0});
    EXPECT_EQ(Frame(), (Log{"N:drag(-1)"}));
    Input::InjectMousePosition({150, 150, 0});
    // Enter is raised once, on arrival; the next frame, with the mouse still there, has just the
    // report.
    EXPECT_EQ(Frame(), (Log{"Button:enter", "N:drag(-1)"}));
    EXPECT_EQ(Frame(), (Log{"N:drag(-1)"}));
    EXPECT_TRUE(system->IsPointerOverGameObject(KestromInputModule::kMouseLeftId));

    // Down is raised before the press handling of each button.
    Input::InjectMouseButtonDown(1);
    // The left record is handled first, including its "N:drag(-1)", and then button 1. That is why
    // the drag line precedes the down here but follows it for the left button below.
    EXPECT_EQ(Frame(), (Log{"N:drag(-1)", "N:down(-2)", "Button:down"}));
    Input::InjectMouseButtonUp(1);
    EXPECT_EQ(Frame(), (Log{"N:drag(-1)", "N:up(-2)", "Button:up", "Button:click"}));
    Input::InjectMouseButtonDown(0);
    EXPECT_EQ(Frame(), (Log{"N:down(-1)", "Button:down", "N:drag(-1)"}));
    Input::InjectMouseButtonUp(0);
    RunFrames(1);

    // The wheel scrolls the scroll handler above the object under the mouse.
    auto* scroller = button->AddComponent<engine::testing::ScrollRecorder>();
    Input::InjectScroll({0, 2});
    EXPECT_EQ(Frame(), (Log{"N:drag(-1)", "Button:scroll"}));
    EXPECT_EQ(scroller->lastDelta, Vector2(0, 2));
}

TEST_F(KestromInputModuleTest, AHeldDirectionMovesAtOnceAfterTheDelayThenTenTimesASecond) {
    // A step of 1/16 second has an exact binary value, so the times can be compared for equality.
    // Eight steps make 0.5, which is not yet past the delay, so the second move comes after nine,
    // at 0.5625. From then on one step of 0.0625 is shorter than a tenth of a second and two make
    // 0.125, which gives 0.6875, 0.8125 and 0.9375.
    Host().SetFrameStep(1.0 / 16.0);
    auto* control = GameObject::Create("Control")->AddComponent<Selectable>();
    RunFrames(1);
    system->SetSelectedGameObject(control->gameObject());
    Input::InjectKeyDown(engine::KeyCode::RightArrow);
    RunFor({1.0});
    ASSERT_FALSE(control->moves.empty());
    std::vector<float> fromFirst;
    for (float t : control->moves) fromFirst.push_back(t - control->moves.front());
    EXPECT_EQ(fromFirst, (std::vector<float>{0.0f, 0.5625f, 0.6875f, 0.8125f, 0.9375f}));

    // Turned over on the analogue axis: the rate first, then the delay again.
    Input::InjectKeyUp(engine::KeyCode::RightArrow);
    Input::InjectAxis("Horizontal", -1.0f);
    control->moves.clear();
    const float start = engine::Time::unscaledTime();
    // Long enough for the first move in the new direction and a second one after the full delay.
    RunFor({0.75});
    std::vector<float> turned;
    for (float t : control->moves) turned.push_back(t - start);
    ASSERT_GE(turned.size(), 2u);
    EXPECT_GE(turned[1] - turned[0], 0.5f);
}

TEST_F(KestromInputModuleTest, DeactivationExitsEveryPointerDropsTheRecordsAndClearsTheSelection) {
    Box("Hover", Rect(100, 100, 100, 100))->AddComponent<engine::testing::HoverRecorder>();
    auto* control = GameObject::Create("Control")->AddComponent<Selectable>();
    Input::InjectMousePosition({150, 150, 0});
    RunFrames(1);
    system->SetSelectedGameObject(control->gameObject());
    ASSERT_TRUE(module->IsPointerOverGameObject(KestromInputModule::kMouseLeftId));
    EventLog().clear();

    module->SetEnabled(false);
    // The exit is raised inside SetEnabled, with no frame run.
    EXPECT_EQ(EventLog(), (Log{"Hover:exit"}));
    EXPECT_FALSE(module->IsPointerOverGameObject(KestromInputModule::kMouseLeftId));
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(module->ToString(), "<b>Pointer Input Module of type: </b>KestromInputModule\n");
}

TEST_F(KestromInputModuleTest, AWatcherThatStopsOrStripsTheModuleEndsTheFrameQuietly) {
    GameObject* button = Box("Button", Rect(100, 100, 100, 100));
    button->AddComponent<engine::testing::ClickRecorder>();
    // Drops the record being processed, then switches the module off.
    rx::Disposable stopper = module->OnPointerDown.Add([this](PointerEventData& data) {
        // The module is still in the middle of the press when its record disappears; the "N:drag"
        // that otherwise follows in the same frame must then stay out.
        module->ForceRemovePointerData(data);
        module->SetEnabled(false);
    });
    Input::InjectTouchBegin(0, {150, 150});
    EXPECT_EQ(Frame(), (Log{"Button:down", "N:down"}));
    EXPECT_EQ(system->currentInputModule(), nullptr);
    stopper.Dispose();

    // Destroyed from a release: the release handling never runs on it.
    rx::Disposable destroyer = module->OnPointerUp.Add([this](PointerEventData&) {
        engine::Object::Destroy(module->gameObject());
    });
    module->SetEnabled(true);
    // The record was dropped, so the touch counts as new and is pressed again before its release.
    // Because a watcher of that release destroys the module, "Button:up" and "Button:click" do not
    // follow.
    Input::InjectTouchEnd(0, {150, 150});
    EXPECT_EQ(Frame(), (Log{"Button:down", "N:down", "N:up"}));
}

TEST_F(KestromInputModuleTest, AHandlerThatSwitchesTheModuleOffEndsThePress) {
    GameObject* button = Box("Button", Rect(100, 100, 100, 100));
    button->AddComponent<ModuleSwitch>()->module = module;
    button->AddComponent<engine::testing::DragRecorder>();
    // A press otherwise continues with "Button:potential", "N:down" and "N:drag"; here the module
    // is off after the first handler and none of them follows.
    Input::InjectTouchBegin(0, {150, 150});
    EXPECT_EQ(Frame(), (Log{"Switch:down"}));
    EXPECT_EQ(system->currentInputModule(), nullptr);
}

}  // namespace
