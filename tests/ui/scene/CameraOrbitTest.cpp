/*
 * Checks how an orbiting camera turns angles, drags and wheel steps into a position around its
 * target. Clamping is tested alone as a static function; the other tests share a fixture with a
 * target, a camera and a fixed screen size. Input comes either straight through SimulateInput() or
 * as injected mouse events, which need a frame after each change to be seen. Once a drag ends the
 * camera glides back to its start angles, so tests that compare angles keep the drag held.
 */
#include "ui/scene/CameraOrbit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"

namespace {

using engine::Vector3;

// Compares by component, with a tolerance that absorbs the float error of the trigonometry.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class CameraOrbitTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Width and height differ, so a drag divided by the wrong dimension gives a wrong angle.
        engine::Screen::SetResolution(800, 400);
        target = engine::GameObject::Create("Target")->transform();
        // Away from the origin, so a position worked out without adding the target's would fail.
        target->SetPosition({1.0f, 2.0f, 3.0f});
        auto* camera = engine::GameObject::Create("Camera");
        orbit = camera->AddComponent<CameraOrbit>();
        orbit->SetTarget(target);
        RunFrames(1);
    }

    engine::Transform* target = nullptr;
    CameraOrbit* orbit = nullptr;
};

TEST(CameraOrbitClampTest, AnglesGoIntoTheirRange) {
    struct Row {
        float angle, min, max, expected;
    };
    // Angles are brought into the range above 0 up to 360 before the limits apply. So -30 becomes
    // 330 and is cut to 60, 400 becomes 40, and 0 becomes 360, which in 0..60 also ends at 60.
    // With a minimum above the maximum the range runs through 0: 120 is 30 degrees from 90 and 150
    // from 270, so it goes to 90, while 200 is nearer to 270.
    const Row rows[] = {
        {-30, 0, 60, 60},
        {0, 0, 60, 60},
        {20, 0, 60, 20},
        {400, 0, 60, 40},
        {0, 0, 360, 360},
        {-350, 0, 360, 10},
        {700, 0, 360, 340},
        // A range through 0 (the start limits of the vertical angle): kept inside, the nearer limit outside.
        {20, 270, 90, 20},
        {300, 270, 90, 300},
        {0, 270, 90, 360},
        {120, 270, 90, 90},
        {200, 270, 90, 270},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(row.angle, row.min, row.max), row.expected)
            << row.angle << " in " << row.min << ".." << row.max;
}

TEST_F(CameraOrbitTest, TheCameraStandsAtItsDistanceFromTheTargetWhateverItsAngles) {
    struct Row {
        float x, y;
        bool locked;
        Vector3 expected;
    };
    // Distance 10 around (1, 2, 3); locked, the camera stays where the row before left it.
    const Row rows[] = {
        {0, 0, false, {1, 2, -7}},
        {30, 0, false, {1, 7, 3 - 8.660254f}},
        {0, 90, false, {-9, 2, 3}},
        {-30, 0, false, {1, -3, 3 - 8.660254f}},
        {45, 180, true, {1, -3, 3 - 8.660254f}},
    };
    // x is the vertical angle, y the horizontal one. For x = 30 the height is 2 + 10 * sin 30 = 7
    // and z is 3 - 10 * cos 30; for y = 90 the camera stands 10 to the side, at 1 - 10 = -9.
    for (const Row& row : rows) {
        orbit->IsLocked = row.locked;
        orbit->MoveOrbit(row.x, row.y);
        ExpectNear(orbit->transform()->position(), row.expected);
        EXPECT_NEAR((orbit->transform()->position() - target->position()).magnitude(), 10.0f, 1e-3f);
    }
}

TEST_F(CameraOrbitTest, ADragStepTurnsEachAxisByItsOwnScreenDimensionAndNotWhileLocked) {
    orbit->MoveOrbit(10.0f, 10.0f);
    // Vertical: 10 px of 400 over the range 270..90 (-180 degrees) times -2 gives +9.
    // Horizontal: 20 px of 800 over 0..360 times 2 gives +18.
    orbit->SimulateInput({20.0f, 10.0f, 0.0f});
    // The step is added to the angles set above: 10 + 9 and 10 + 18.
    EXPECT_FLOAT_EQ(orbit->X(), 19.0f);
    EXPECT_FLOAT_EQ(orbit->Y(), 28.0f);
    EXPECT_TRUE(orbit->IsSimulatingInput());

    orbit->IsLocked = true;
    // Ends the first drag, so that the flag checked below can only have been set by the locked
    // call.
    orbit->EndSimulateInput();
    orbit->SimulateInput({20.0f, 10.0f, 0.0f});
    EXPECT_FLOAT_EQ(orbit->X(), 19.0f);
    EXPECT_FALSE(orbit->IsSimulatingInput());
}

TEST_F(CameraOrbitTest, LetGoItGlidesBackToItsStartAnglesAndLockingFreezesTheReturn) {
    // 80 px of 800 turn it by 80 / 800 * 360 * 2 = 72 degrees.
    orbit->SimulateInput({80.0f, 0.0f, 0.0f});
    const float turned = orbit->Y();
    ASSERT_NE(turned, orbit->DefaultY());
    RunFor({0.5});
    EXPECT_EQ(orbit->Y(), turned) << "a simulated drag holds the camera";
    orbit->EndSimulateInput();
    RunFor({0.3});
    EXPECT_LT(orbit->Y(), turned);
    orbit->IsLocked = true;
    // The position is compared, since that is what locking has to hold still.
    const Vector3 frozen = orbit->transform()->position();
    RunFor({0.5});
    ExpectNear(orbit->transform()->position(), frozen);
    orbit->IsLocked = false;
    RunFor({8.0});
    // 0 and 360 are the same direction, so the distance to the nearer one is measured: 0.04 and
    // 359.96 both pass.
    EXPECT_LT(std::min(orbit->Y(), 360.0f - orbit->Y()), 0.05f) << orbit->Y();
}

TEST_F(CameraOrbitTest, APointerDragAwayFromTheInterfaceTurnsItAndWithoutTargetNothingMoves) {
    engine::Input::InjectMousePosition({100, 100, 0});
    engine::Input::InjectMouseButtonDown(0);
    // This frame records where the press began; the drag is measured from there.
    RunFrames(1);
    engine::Input::InjectMousePosition({140, 100, 0});
    RunFrames(1);
    // The angle starts at a full turn, gains 36 degrees for 40 px and wraps back to 36.
    EXPECT_FLOAT_EQ(orbit->Y(), 360.0f + 2.0f * 40.0f * 360.0f / 800.0f - 360.0f);
    engine::Input::InjectMouseButtonUp(0);
    RunFrames(1);

    orbit->SetTarget(nullptr);
    const Vector3 still = orbit->transform()->position();
    // The drag is over, so the glide back would move the camera during this second if it still had
    // a target.
    RunFor({1.0});
    ExpectNear(orbit->transform()->position(), still);
}

TEST_F(CameraOrbitTest, APressOverTheInterfaceTurnsNothingUntilTheNextPressAndTheWheelZooms) {
    engine::testing::MakeEventSystem();
    engine::Canvas* canvas = engine::testing::MakeCanvas();
    // The panel covers the corner up to (200, 200): the first drag lies wholly inside it, the
    // second wholly outside.
    engine::testing::MakeImage("Panel", canvas->transform(), engine::Rect(0, 0, 200, 200));
    RunFrames(1);
    const float startY = orbit->Y();
    // Leaves the button down, so the angle can be read before the glide back starts. The caller
    // has to release it before the next drag.
    const auto drag = [&](engine::Vector3 from, engine::Vector3 to) {
        engine::Input::InjectMousePosition(from);
        engine::Input::InjectMouseButtonDown(0);
        RunFrames(1);
        engine::Input::InjectMousePosition(to);
        RunFrames(1);
    };
    drag({100, 100, 0}, {180, 100, 0});
    EXPECT_FLOAT_EQ(orbit->Y(), startY) << "the press began over the panel";
    engine::Input::InjectMouseButtonUp(0);
    RunFrames(1);

    drag({400, 300, 0}, {440, 300, 0});
    EXPECT_FLOAT_EQ(orbit->Y(), 36.0f);
    engine::Input::InjectScroll({0.0f, 2.0f});
    RunFrames(1);
    // Two wheel steps bring the distance from 10 to 9, half a unit each, while the button is still
    // held.
    EXPECT_FLOAT_EQ(orbit->distance, 9.0f);
    EXPECT_NEAR((orbit->transform()->position() - target->position()).magnitude(), 9.0f, 1e-3f);
    engine::Input::InjectMouseButtonUp(0);
    RunFrames(1);
}

}  // namespace
