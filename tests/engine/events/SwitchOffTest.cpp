/*
 * Switches the event system or its module off from inside the handlers they are calling, and
 * checks that the running pass stops there. A Switcher logs each event it hears and runs its
 * action at a chosen one. Play performs a scripted gesture over two Switchers in a fresh engine
 * and records where in the log the action ran. The main test plays each gesture once to learn
 * which events it raises, then again for each of those events and each way of switching off.
 * Entries after the recorded position may then be only exits and deselections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.h"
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

// Takes every event the module sends and, at the chosen one, runs the chosen action once
// (a window that locks input while it closes).
class Switcher : public testing::Recorder,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public IScrollHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IUpdateSelectedHandler,
                 public IMoveHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    std::string trigger;
    std::function<void()> action;
    std::size_t firedAt = 0;  // the log size when the action ran; 0 before
    // The instance that runs the action: a drop reaches whoever is under the finger.
    static inline Switcher* acting = nullptr;

    void OnPointerEnter(PointerEventData&) override { On("enter"); }
    void OnPointerExit(PointerEventData&) override { On("exit"); }
    void OnPointerDown(PointerEventData&) override { On("down"); }
    void OnPointerUp(PointerEventData&) override { On("up"); }
    void OnPointerClick(PointerEventData&) override { On("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { On("potential"); }
    void OnBeginDrag(PointerEventData&) override { On("begin"); }
    void OnDrag(PointerEventData&) override { On("drag"); }
    void OnEndDrag(PointerEventData&) override { On("end"); }
    void OnDrop(PointerEventData&) override { On("drop"); }
    void OnScroll(PointerEventData&) override { On("scroll"); }
    void OnSelect(BaseEventData&) override { On("select"); }
    void OnDeselect(BaseEventData&) override { On("deselect"); }
    void OnUpdateSelected(BaseEventData&) override { On("update"); }
    void OnMove(AxisEventData&) override { On("move"); }
    void OnSubmit(BaseEventData&) override { On("submit"); }
    void OnCancel(BaseEventData&) override { On("cancel"); }

private:
    void On(const char* event) {
        Note(event);
        // The position is taken after the event's own entry and before the action, so whatever the
        // action itself causes counts as coming after it. If the trigger is the third entry,
        // firedAt is 3 and log[3] is the first entry to be checked. Setting it first also stops
        // the action from starting again when it raises the same event on this object.
        if (firedAt == 0 && trigger == event && action) {
            firedAt = EventLog().size();
            action();
        }
    }
};

using Script = std::vector<std::function<void()>>;  // input for each frame

struct Gesture {
    const char* name;
    Script frames;
};

// Each function injects the input for one frame. The scripts differ in the handlers they reach:
// touches press on Outer and drag over Inner, the mouse adds hovering, a second button, scrolling
// and leaving both images, and the keys address the selected object. The pointer scripts end with
// a frame without input, so that events sent after the release are logged too.
const Gesture kGestures[] = {
    {"tap",
     {[] { Input::InjectTouchBegin(0, {150, 150}); }, [] { Input::InjectTouchEnd(0, {152, 150}); }, [] {}}},
    {"touch drag",
     {[] { Input::InjectTouchBegin(0, {150, 150}); }, [] { Input::InjectTouchMove(0, {180, 150}); },
      [] { Input::InjectTouchMove(0, {185, 150}); }, [] { Input::InjectTouchEnd(0, {185, 150}); }, [] {}}},
    {"two fingers",
     {[] {
          Input::InjectTouchBegin(0, {150, 150});
          Input::InjectTouchBegin(1, {160, 160});
      },
      [] {
          Input::InjectTouchEnd(0, {150, 150});
          Input::InjectTouchMove(1, {190, 160});
      },
      [] { Input::InjectTouchEnd(1, {190, 160}); }, [] {}}},
    {"mouse",
     {[] { Input::InjectMousePosition({150, 150, 0}); }, [] { Input::InjectMouseButtonDown(0); },
      [] { Input::InjectMousePosition({180, 150, 0}); }, [] { Input::InjectMouseButtonUp(0); },
      [] { Input::InjectMouseButtonDown(1); }, [] { Input::InjectMouseButtonUp(1); },
      [] { Input::InjectScroll({0, 1}); }, [] { Input::InjectMousePosition({450, 450, 0}); }, [] {}}},
    {"keys",
     {[] { Input::InjectKeyDown(KeyCode::RightArrow); },
      [] {
          Input::InjectKeyUp(KeyCode::RightArrow);
          Input::InjectKeyDown(KeyCode::Return);
          Input::InjectKeyDown(KeyCode::Escape);
      },
      [] {
          Input::InjectKeyUp(KeyCode::Return);
          Input::InjectKeyUp(KeyCode::Escape);
      }}},
};

struct SwitchOffCase {
    const char* name;
    // Called from within a handler, while the module is still in the middle of its pass.
    std::function<void(EventSystem&)> act;
    bool staysOff = true;  // later frames hear nothing either
};

// Lets GoogleTest print the parameter by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const SwitchOffCase& c) {
    return os << c.name;
}

const SwitchOffCase kSwitchOffs[] = {
    {"DisableSystem", [](EventSystem& s) { s.SetEnabled(false); }},
    {"DestroySystem", [](EventSystem& s) { Object::Destroy(&s); }},
    {"DestroySystemObject", [](EventSystem& s) { Object::Destroy(s.gameObject()); }},
    {"DeactivateSystemObject", [](EventSystem& s) { s.gameObject()->SetActive(false); }},
    {"DisableModule", [](EventSystem& s) { s.GetComponent<StandaloneInputModule>()->SetEnabled(false); }},
    {"DestroyModule", [](EventSystem& s) { Object::Destroy(s.GetComponent<StandaloneInputModule>()); }},
    {"DisableAndEnableAgain",
     [](EventSystem& s) {
         s.SetEnabled(false);
         s.SetEnabled(true);
     },
     false},
};

class SwitchOff : public testing::EngineTest, public ::testing::WithParamInterface<SwitchOffCase> {
protected:
    void TearDown() override {
        EventLog().clear();
        EngineTest::TearDown();
    }
    // A fresh engine with an event system and two overlapping switchers, the outer one
    // selected; returns the log of the gesture.
    Log Play(const Gesture& gesture, const std::string& trigger, const std::function<void(EventSystem&)>& act) {
        // Play runs many times within one test, while the fixture's own SetUp has run once.
        // Tearing down first keeps the two calls paired, and the log is cleared after them to drop
        // what the old scene wrote.
        EngineTest::TearDown();
        EngineTest::SetUp();
        EventLog().clear();
        EventSystem* system = testing::MakeEventSystem();
        Canvas* canvas = testing::MakeCanvas();
        auto* outer = testing::MakeImage("Outer", canvas->transform(), Rect(100, 100, 200, 200))
                          ->gameObject()
                          ->AddComponent<Switcher>();
        // Inner is placed 70 in from Outer's left edge at 100, so it starts at x = 170: a press at
        // 150 lands on Outer alone, and a move to 180 brings the pointer over Inner.
        auto* inner = testing::MakeImage("Inner", outer->transform(), Rect(70, 0, 100, 100))
                          ->gameObject()
                          ->AddComponent<Switcher>();
        RunFrames(1);
        system->SetSelectedGameObject(outer->gameObject());
        EventLog().clear();
        // Armed only after the frame and the selection above, so that setup events cannot set off
        // the action. Both get the trigger because which of them hears it depends on the gesture.
        for (Switcher* s : {outer, inner}) {
            s->trigger = trigger;
            s->action = [s, system, act] {
                // The first switcher to hear the trigger acts for both; without this the other one
                // could switch the system a second time.
                if (Switcher::acting) return;
                Switcher::acting = s;
                act(*system);
            };
        }
        Switcher::acting = nullptr;
        firedFrameEnd = 0;
        for (const auto& frame : gesture.frames) {
            frame();
            RunFrames(1);
            // Taken once, at the end of the frame in which the action ran; acting stays set for
            // the rest of the gesture.
            if (firedFrameEnd == 0 && Switcher::acting) firedFrameEnd = EventLog().size();
        }
        // A switcher that never heard the trigger still has 0, so the larger value is the one that
        // counts.
        firedAt = std::max(outer->firedAt, inner->firedAt);
        Switcher::acting = nullptr;
        return EventLog();
    }

    std::size_t firedAt = 0;
    std::size_t firedFrameEnd = 0;  // the log size at the end of that frame
};

// Whatever pointer or navigation handler switches the event system off, the pass stops:
// after it only the exits and the deselection of the switch-off itself arrive.
TEST_P(SwitchOff, FromAnyHandlerStopsThePass) {
    for (const Gesture& gesture : kGestures) {
        // This first run only collects the event names: "Outer:down" and "Inner:down" both give
        // "down", and the set keeps it once.
        const Log dry = Play(gesture, "", nullptr);
        std::set<std::string> events;
        for (const std::string& line : dry) events.insert(line.substr(line.find(':') + 1));
        // A gesture that reached no handlers would leave the loop below with nothing to test and
        // pass unnoticed.
        ASSERT_GT(events.size(), 2u) << gesture.name;
        for (const std::string& event : events) {
            SCOPED_TRACE(std::string(gesture.name) + " / " + event);
            const Log log = Play(gesture, event, GetParam().act);
            // Shows that the trigger really came in this run; otherwise the loop would judge a log
            // in which nothing was switched off.
            ASSERT_GT(firedAt, 0u);
            // With the system on again, later frames may deliver events as usual, so only the rest
            // of the frame that switched it is held to the rule.
            const std::size_t end = GetParam().staysOff ? log.size() : firedFrameEnd;
            for (std::size_t i = firedAt; i < end; ++i) {
                const std::string what = log[i].substr(log[i].find(':') + 1);
                EXPECT_TRUE(what == "exit" || what == "deselect") << log[i] << " at " << i;
            }
        }
    }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EventSystem, SwitchOff, ::testing::ValuesIn(kSwitchOffs),
                         [](const auto& info) { return std::string(info.param.name); });

// The module's activation selects the first selected object; its select handler
// switches the system off, so the module neither stays current nor processes.
TEST_P(SwitchOff, FromTheSelectHandlerOfTheActivation) {
    EventSystem* system = testing::MakeEventSystem();
    Canvas* canvas = testing::MakeCanvas();
    auto* first = testing::MakeImage("First", canvas->transform(), Rect(100, 100, 100, 100))
                      ->gameObject()
                      ->AddComponent<Switcher>();
    first->trigger = "select";
    first->action = [system] { GetParam().act(*system); };
    system->SetFirstSelectedGameObject(first->gameObject());
    // Several cases destroy the system during the frame below, after which the raw pointer must
    // not be used; the Ref tells whether it is still there.
    const Ref<EventSystem> alive(system);
    // Waiting before the activation, so a module that went on to process in that frame would log
    // pointer events on First.
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    ASSERT_GT(first->firedAt, 0u);
    if (!GetParam().staysOff) return;  // switched on again: the touch may go through
    const Log log = EventLog();
    // First was selected when its handler ran, so its deselection is the one entry the switch-off
    // may still add.
    for (std::size_t i = first->firedAt; i < log.size(); ++i) EXPECT_EQ(log[i], "First:deselect");
    if (alive) {
        EXPECT_EQ(alive->currentInputModule(), nullptr);
    }
}

// A window that locks input while it closes, and opens it again later.
TEST_F(SwitchOff, InputWorksAgainOnceSwitchedBackOn) {
    // This test uses the parameterized fixture without a parameter, so GetParam must not be called
    // here.
    EventSystem* system = testing::MakeEventSystem();
    Canvas* canvas = testing::MakeCanvas();
    auto* button = testing::MakeImage("Button", canvas->transform(), Rect(100, 100, 100, 100))
                       ->gameObject()
                       ->AddComponent<testing::ClickRecorder>();
    // Shares the object with the ClickRecorder, so press, release and click are logged twice,
    // while enter, potential and exit come from the Switcher alone.
    auto* locker = button->gameObject()->AddComponent<Switcher>();
    locker->trigger = "click";
    locker->action = [system] { system->SetEnabled(false); };
    RunFrames(1);
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    Input::InjectTouchEnd(0, {150, 150});
    RunFrames(1);
    EXPECT_FALSE(system->enabled());
    EventLog().clear();
    // The locker has fired already and its firedAt is no longer 0, so the second click passes
    // without switching the system off again.
    system->SetEnabled(true);
    Input::InjectTouchBegin(0, {150, 150});
    RunFrames(1);
    Input::InjectTouchEnd(0, {150, 150});
    RunFrames(1);
    EXPECT_EQ(EventLog(), (Log{"Button:enter", "Button:down", "Button:down", "Button:potential", "Button:up",
                               "Button:up", "Button:click", "Button:click", "Button:exit"}));
}

}  // namespace
}  // namespace engine
