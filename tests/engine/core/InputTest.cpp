/*
 * Injects input events, runs a frame and reads back the state a game would see in that frame. Most
 * tests walk through a table of steps with one frame per step, and key, pointer and touch state
 * carries over from one step to the next, so the order of the rows matters. Several rows inject
 * more than one event before the frame, to pin down how events that arrive together are merged or
 * spread over frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using InputTest = EngineTest;

// Packs the three queries into one string, in the order down, held, up: a fresh press reads "DH-"
// and an idle key "---".
std::string KeyState(KeyCode key) {
    return std::string(Input::GetKeyDown(key) ? "D" : "-") + (Input::GetKey(key) ? "H" : "-") +
           (Input::GetKeyUp(key) ? "U" : "-");
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    struct Step {
        std::function<void()> inject;
        std::string expected;
    };
    const Step steps[] = {
        {[] { Input::InjectKeyDown(KeyCode::Space); }, "DH-"},
        {[] {}, "-H-"},
        {[] { Input::InjectKeyUp(KeyCode::Space); }, "--U"},
        {[] {}, "---"},
        {[] {
             // A press and release between two frames is spread over two: the first frame reports
             // only the press, the next the release, so a quick tap is not lost. The last row
             // shows that releasing an idle key reports nothing.
             Input::InjectKeyDown(KeyCode::Space);
             Input::InjectKeyUp(KeyCode::Space);
         },
         "DH-"},
        {[] {}, "--U"},
        {[] { Input::InjectKeyUp(KeyCode::Space); }, "---"},
    };
    int frame = 0;
    for (const auto& step : steps) {
        step.inject();
        RunFrames(1);
        EXPECT_EQ(KeyState(KeyCode::Space), step.expected) << "frame " << ++frame;
    }
}

TEST_F(InputTest, NeighbouringKeysAreTheirOwn) {
    const KeyCode keys[] = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::LeftBracket,
                            KeyCode::Mouse0};
    // Compares each pressed key with the whole list, so keys that shared a slot, such as the two
    // enter keys, would show up as a false match.
    for (KeyCode pressed : keys) {
        Input::InjectKeyDown(pressed);
        RunFrames(1);
        for (KeyCode key : keys)
            EXPECT_EQ(Input::GetKeyDown(key), key == pressed)
                << static_cast<int>(pressed) << " against " << static_cast<int>(key);
        Input::InjectKeyUp(pressed);
        RunFrames(1);
    }
}

TEST_F(InputTest, MouseAxesReadThisFramesMovementAndWheel) {
    struct Step {
        std::function<void()> inject;
        Vector3 axes;  // Mouse X, Mouse Y, Mouse ScrollWheel
    };
    const Step steps[] = {
        {[] {
             // The expected movement equals the position itself, so the pointer starts out at the
             // origin.
             Input::InjectMousePosition({100, 50, 0});
         },
         {100, 50, 0}},
        {[] {}, {0, 0, 0}},
        {[] {
             // Only the last position counts, measured from the previous frame's: 95 - 100 = -5
             // and 40 - 50 = -10.
             Input::InjectMousePosition({90, 60, 0});
             Input::InjectMousePosition({95, 40, 0});
             Input::InjectScroll({0, 2});
         },
         {-5, -10, 2}},
        {[] {
             // Sideways scrolling does not reach the wheel axis, which reads the second component
             // only.
             Input::InjectScroll({3, 0});
         },
         {0, 0, 0}},
    };
    int frame = 0;
    for (const auto& step : steps) {
        step.inject();
        RunFrames(1);
        ++frame;
        EXPECT_EQ(Input::GetAxisRaw("Mouse X"), step.axes.x) << "frame " << frame;
        EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), step.axes.y) << "frame " << frame;
        EXPECT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), step.axes.z) << "frame " << frame;
    }
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Input::InjectMousePosition({100, 200, 0});
    Input::InjectMouseButtonDown(0);
    // An unknown button is ignored when injected and reads as not pressed below, without a throw.
    Input::InjectMouseButtonDown(99);
    RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The button number and the key code read the same press.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(99));
    Input::InjectMouseButtonUp(0);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchesMoveThroughTheirPhases) {
    struct Step {
        std::function<void()> inject;
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    const Step steps[] = {
        {[] {
             Input::InjectTouchBegin(3, {10, 10});
         },
         1,
         TouchPhase::Began,
         {10, 10},
         {0, 0}},
        {[] {}, 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
        {[] {
             // The delta is taken from the position of the frame before: (15 - 10, 12 - 10) gives
             // (5, 2).
             Input::InjectTouchMove(3, {15, 12});
         },
         1,
         TouchPhase::Moved,
         {15, 12},
         {5, 2}},
        {[] {
             // An ended touch is still listed for one frame, and the next row expects a count of
             // 0.
             Input::InjectTouchEnd(3, {15, 12});
         },
         1,
         TouchPhase::Ended,
         {15, 12},
         {0, 0}},
        {[] {}, 0, TouchPhase::Ended, {}, {}},
        {[] {
             // As with a quick key tap, the end is held back a frame, so Began and Ended are both
             // seen.
             Input::InjectTouchBegin(4, {1, 1});
             Input::InjectTouchEnd(4, {1, 1});
         },
         1,
         TouchPhase::Began,
         {1, 1},
         {0, 0}},
        {[] {}, 1, TouchPhase::Ended, {1, 1}, {0, 0}},
    };
    int frame = 0;
    for (const auto& step : steps) {
        step.inject();
        RunFrames(1);
        ++frame;
        ASSERT_EQ(Input::touchCount(), step.count) << "frame " << frame;
        // With no touch to fetch, the phase and position in that row are only fillers.
        if (step.count == 0) continue;
        const Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.phase, step.phase) << "frame " << frame;
        EXPECT_EQ(touch.position, step.position) << "frame " << frame;
        EXPECT_EQ(touch.deltaPosition, step.delta) << "frame " << frame;
    }
    EXPECT_THROW(Input::GetTouch(5), std::out_of_range);
}

TEST_F(InputTest, NamedAxesAndButtonsReadTheirKeysOrTheAnalogueValue) {
    struct Step {
        std::function<void()> inject;
        float horizontal;
        float vertical;
        std::string down;  // the named buttons that went down this frame
    };
    // Names are joined in the order of this list, so an expected string has to keep it: "Vertical
    // Submit", not the reverse.
    const auto downNames = [] {
        std::string names;
        for (const char* name : {"Horizontal", "Vertical", "Submit", "Cancel", "Fire"})
            if (Input::GetButtonDown(name)) names += std::string(names.empty() ? "" : " ") + name;
        return names;
    };
    const Step steps[] = {
        {[] { Input::InjectKeyDown(KeyCode::LeftArrow); }, -1, 0, "Horizontal"},
        {[] { Input::InjectKeyDown(KeyCode::D); }, 0, 0, "Horizontal"},  // both sides cancel out
        {[] {
             // D is still held from the row before, so the axis goes to 1, but "Horizontal" is not
             // newly down.
             Input::InjectKeyUp(KeyCode::LeftArrow);
             Input::InjectKeyDown(KeyCode::W);
             Input::InjectKeyDown(KeyCode::Return);
         },
         1, 1, "Vertical Submit"},
        {[] {
             Input::InjectKeyUp(KeyCode::D);
             Input::InjectKeyUp(KeyCode::W);
             // With the direction keys released the injected values show through: 0.4 unchanged,
             // -7 clamped to -1.
             Input::InjectAxis("Horizontal", 0.4f);
             Input::InjectAxis("Vertical", -7.0f);
             Input::InjectKeyDown(KeyCode::Escape);
         },
         0.4f, -1, "Cancel"},   // an analogue move is no press
        {[] {}, 0.4f, -1, ""},  // the stick stays where it was
        {[] { Input::InjectKeyDown(KeyCode::RightArrow); }, 1, -1, "Horizontal"},  // keys win over the stick
    };
    int frame = 0;
    for (const auto& step : steps) {
        step.inject();
        RunFrames(1);
        ++frame;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), step.horizontal) << "frame " << frame;
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), step.vertical) << "frame " << frame;
        EXPECT_EQ(downNames(), step.down) << "frame " << frame;
    }
    EXPECT_EQ(Input::GetAxisRaw("Unknown"), 0.0f);
}

TEST_F(InputTest, ATouchKeepsItsType) {
    Input::InjectTouchBegin(1, {5, 5});
    // The touch above passes no type and is expected to read as Direct.
    Input::InjectTouchBegin(2, {6, 6}, TouchType::Indirect);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).type, TouchType::Direct);
    EXPECT_EQ(Input::GetTouch(1).type, TouchType::Indirect);
}

}  // namespace
}  // namespace engine::testing
