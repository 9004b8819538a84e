/*
 * Drives the developer's fly camera frame by frame with injected input and checks where it ends up
 * and which way it looks. FreeCameraTest sets up the camera beside an orbit camera; the orbit key
 * L then switches the fly controls on, and flying, turning, the wheel and recording do nothing
 * before that. Single actions go through Release and lasting ones through held keys. ReplayTest
 * adds recorded points and samples the replay along its timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/DeveloperInfo.h"
#include "devtools/FreeCameraController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/scene/CameraOrbit.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

// 60 of these make one second. The expected distances hold only while RunFrames advances time by
// the same step.
constexpr float FRAME = 1.0f / 60.0f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the angle between the two rotations instead of comparing Euler angles, since one
// rotation has several Euler forms: yaws of -50 and 310 differ as numbers, yet the angle between
// them is 0.
void ExpectTurnedTo(const engine::Transform& camera, const Vector3& euler, float degrees = 0.05f) {
    EXPECT_LT(Quaternion::Angle(camera.rotation(), Quaternion::Euler(euler)), degrees)
        << camera.eulerAngles().x << " " << camera.eulerAngles().y << " " << camera.eulerAngles().z;
}

// The fly camera on a camera object beside a creature preview's orbit camera, enabled by
// hand as a developer does; the keys and the mouse are injected as a device would send them.
class FreeCameraTest : public engine::testing::EngineTest {
protected:
    // The frame between adding and enabling matters: the controller switches itself off when it
    // wakes, so it is enabled only after that. The fly controls are still off when a test begins.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* object = GameObject::Create("Main Camera");
        object->AddComponent<engine::Camera>();
        camera = object->AddComponent<FreeCameraController>();
        orbit = GameObject::Create("Preview Camera")->AddComponent<CameraOrbit>();
        camera->CameraOrbitScript = orbit;
        RunFrames(1);
        camera->SetEnabled(true);
        RunFrames(1);
    }
    // Pressed and let go: the release comes a frame after the press.
    void Release(KeyCode key) {
        // Both events go in before a frame runs; the first frame sees the press, the second the
        // release. With one frame fewer, an action tied to the release would not have happened
        // yet.
        Input::InjectKeyDown(key);
        Input::InjectKeyUp(key);
        RunFrames(2);
    }
    // Held for `frames` frames, then let go.
    void Hold(const std::vector<KeyCode>& keys, int frames) {
        for (KeyCode key : keys) Input::InjectKeyDown(key);
        RunFrames(frames);
        for (KeyCode key : keys) Input::InjectKeyUp(key);
        RunFrames(1);
    }
    engine::Transform& Transform() { return *camera->transform(); }

    engine::Ref<FreeCameraController> camera;
    engine::Ref<CameraOrbit> orbit;
};

// Has its own host because the fixture enables the camera by hand, which would hide the state it
// wakes in.
TEST(FreeCameraWakeTest, ItDisablesItselfWhenItWakes) {
    engine::testing::TestHost host;
    auto* camera = GameObject::Create("Main Camera")->AddComponent<FreeCameraController>();
    host.RunFrames(1);
    EXPECT_FALSE(camera->enabled());
}

TEST_F(FreeCameraTest, BeforeTheFirstOrbitKeyTheFlyControlsDoNothing) {
    Transform().SetPosition({1, 2, 3});
    // With the controls on, all of this would show: three wheel steps would take the speed from 1
    // to 7, W would fly, the arrow would turn the camera and P would record a point.
    Input::InjectScroll({0.0f, 3.0f});
    Hold({KeyCode::W, KeyCode::LeftArrow}, 30);
    Release(KeyCode::P);
    ExpectNear(Transform().position(), {1, 2, 3});
    ExpectTurnedTo(Transform(), {0, 0, 0});
    EXPECT_EQ(camera->MovingSpeed, 1.0f);
    EXPECT_TRUE(camera->Positions.empty());
    EXPECT_FALSE(camera->IsSelfEnabled());
}

TEST_F(FreeCameraTest, TheOrbitKeyLocksTheOrbitCameraHidesTheCursorAndHandsOverAndBack) {
    ASSERT_TRUE(engine::Cursor::visible());
    Release(KeyCode::L);
    EXPECT_TRUE(orbit->IsLocked);
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_TRUE(camera->IsSelfEnabled());

    Release(KeyCode::L);
    EXPECT_FALSE(orbit->IsLocked);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_FALSE(camera->IsSelfEnabled());
    // Back at the origin any flight shows: at speed 1, half a second of W would end at z = 0.5.
    Transform().SetPosition({0, 0, 0});
    Hold({KeyCode::W}, 30);
    ExpectNear(Transform().position(), {0, 0, 0});
}

TEST_F(FreeCameraTest, WithoutAnOrbitCameraTheOrbitKeyLocksAndUnlocksTheFlyControlsAlone) {
    // The orbit camera still exists but is no longer linked, so its IsLocked staying false shows
    // that the key reaches it through this link alone and accepts a null one.
    camera->CameraOrbitScript = nullptr;
    Release(KeyCode::L);
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_TRUE(camera->IsSelfEnabled());
    EXPECT_FALSE(orbit->IsLocked);
    Release(KeyCode::L);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_FALSE(camera->IsSelfEnabled());
}

// Turned 90 degrees right, the camera's forward is world +x and its right is world -z, so keys
// bound to world axes would fail. W with D gives {1, 0, -1}, not shortened to length 1: the
// diagonal is about 1.41 times as fast.
struct FlyCase {
    const char* name;
    std::vector<KeyCode> keys;
    Vector3 along;  // world direction of one second's flight at speed 1, camera turned 90 degrees right
};

class FlyTest : public FreeCameraTest, public ::testing::WithParamInterface<FlyCase> {};

// Each key flies along the camera's own axes, by the speed times the scaled frame time.
TEST_P(FlyTest, HeldKeysFlyAlongTheCamerasOwnAxes) {
    Release(KeyCode::L);
    Transform().SetPosition({0, 0, 0});
    Transform().SetEulerAngles({0, 90, 0});
    // A speed other than the default 1 shows that it multiplies the distance: W for one second
    // ends at {3, 0, 0}, W with D at {3, 0, -3}.
    camera->MovingSpeed = 3.0f;
    for (KeyCode key : GetParam().keys) Input::InjectKeyDown(key);
    RunFrames(60);
    for (KeyCode key : GetParam().keys) Input::InjectKeyUp(key);
    RunFrames(1);
    // Held for the 60 frames; in the release's it is up already.
    ExpectNear(Transform().position(), GetParam().along * (3.0f * 60 * FRAME));
}

INSTANTIATE_TEST_SUITE_P(Keys, FlyTest,
                         ::testing::Values(FlyCase{"WForward", {KeyCode::W}, {1, 0, 0}},
                                           FlyCase{"SBackward", {KeyCode::S}, {-1, 0, 0}},
                                           FlyCase{"DRight", {KeyCode::D}, {0, 0, -1}},
                                           FlyCase{"ALeft", {KeyCode::A}, {0, 0, 1}},
                                           FlyCase{"WAndSCancel", {KeyCode::W, KeyCode::S}, {0, 0, 0}},
                                           FlyCase{"WAndDTogether", {KeyCode::W, KeyCode::D}, {1, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeCameraTest, TheFlightFollowsTheScaledTime) {
    Release(KeyCode::L);
    Transform().SetPosition({0, 0, 0});
    // At half scale 60 frames bring 0.5 scaled seconds, so speed 1 covers 0.5 units. The scale
    // belongs to the engine, not the camera, and is set back after the flight.
    engine::Time::SetTimeScale(0.5f);
    Hold({KeyCode::W}, 60);
    engine::Time::SetTimeScale(1.0f);
    ExpectNear(Transform().position(), {0, 0, 0.5f});
}

// An empty key list selects the mouse path. A negative x angle tips the view up, and `look` checks
// that direction separately, on the forward vector.
struct TurnCase {
    const char* name;
    std::vector<KeyCode> keys;
    Vector3 mouse;  // the mouse's movement in one frame
    Vector3 euler;  // the camera's angles after, from straight ahead
    int look;       // where the view went: 1 up, -1 down, 0 level
};

class TurnTest : public FreeCameraTest, public ::testing::WithParamInterface<TurnCase> {};

// Arrows turn by the rotating speed (50 degrees a second, held for 60 frames); the mouse's
// pixels count as degrees, and mouse up looks up.
TEST_P(TurnTest, ArrowsAndTheMouseTurnTheCamera) {
    Release(KeyCode::L);
    Transform().SetEulerAngles({0, 0, 0});
    const TurnCase& turn = GetParam();
    if (!turn.keys.empty()) {
        Hold(turn.keys, 60);
    } else {
        // This position only gives the mouse a starting point. The jump to it may itself turn the
        // camera, so the angles are reset before the movement that counts.
        Input::InjectMousePosition({400, 300, 0});
        RunFrames(1);
        Transform().SetEulerAngles({0, 0, 0});
        Input::InjectMousePosition(Vector3(400, 300, 0) + turn.mouse);
        RunFrames(1);
    }
    ExpectTurnedTo(Transform(), turn.euler);
    const float lookY = Transform().forward().y;
    // Reduces the height of the forward vector to 1, -1 or 0, with a small dead band for rounding.
    // Pitched up by 50 degrees it is about 0.77, giving 1 - 0 = 1.
    EXPECT_EQ((lookY > 1e-3f) - (lookY < -1e-3f), turn.look) << lookY;
}

constexpr float ARROW_TURN = 50.0f * 60 * FRAME;

INSTANTIATE_TEST_SUITE_P(
    Inputs, TurnTest,
    ::testing::Values(TurnCase{"LeftArrow", {KeyCode::LeftArrow}, {}, {0, -ARROW_TURN, 0}, 0},
                      TurnCase{"RightArrow", {KeyCode::RightArrow}, {}, {0, ARROW_TURN, 0}, 0},
                      TurnCase{"UpArrowLooksUp", {KeyCode::UpArrow}, {}, {-ARROW_TURN, 0, 0}, 1},
                      TurnCase{"DownArrowLooksDown", {KeyCode::DownArrow}, {}, {ARROW_TURN, 0, 0}, -1},
                      TurnCase{"MouseRight", {}, {12, 0, 0}, {0, 12, 0}, 0},
                      TurnCase{"MouseUpLooksUp", {}, {0, 7, 0}, {-7, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
    const char* name;
    float speed;
    float wheel;
    float expected;
};

class WheelTest : public FreeCameraTest, public ::testing::WithParamInterface<WheelCase> {};

// The result is speed + 2 * wheel, clamped: 19.5 + 2 * 0.5 = 20.5 becomes 20. Two frames run, yet
// one scroll counts once: a step up from 1 gives 3, not 5.
TEST_P(WheelTest, TheWheelChangesTheSpeedByTwicePerStepWithinZeroToTwenty) {
    Release(KeyCode::L);
    camera->MovingSpeed = GetParam().speed;
    Input::InjectScroll({0.0f, GetParam().wheel});
    RunFrames(2);
    EXPECT_FLOAT_EQ(camera->MovingSpeed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, WheelTest,
                         ::testing::Values(WheelCase{"Up", 1.0f, 1.0f, 3.0f},
                                           WheelCase{"Down", 5.0f, -1.0f, 3.0f},
                                           WheelCase{"ClampedAtTwenty", 19.5f, 0.5f, 20.0f},
                                           WheelCase{"DownAtZeroStaysZero", 0.0f, -1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeCameraTest, TheHideKeyHidesTheListedObjectsAndTheNextShowsThemEvenBeforeTheOrbitKey) {
    GameObject* tree = GameObject::Create("Tree");
    GameObject* house = GameObject::Create("House");
    GameObject* kept = GameObject::Create("Kept");
    // The null comes before house, so house going inactive shows that a null entry is skipped and
    // does not end the pass.
    camera->SceneObjectsToHide = {tree, nullptr, house};
    Release(KeyCode::LeftBracket);
    EXPECT_FALSE(tree->activeSelf());
    EXPECT_FALSE(house->activeSelf());
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_TRUE(camera->IsHided());
    Release(KeyCode::LeftBracket);
    EXPECT_TRUE(tree->activeSelf());
    EXPECT_TRUE(house->activeSelf());
    EXPECT_FALSE(camera->IsHided());
}

// The recorded points, in order: where the camera was and how it was turned.
const std::vector<Vector3> POINTS = {{0, 1, 0}, {10, 1, 0}, {10, 1, 20}};
const std::vector<Vector3> ANGLES = {{0, 0, 0}, {0, 90, 0}, {20, 180, 0}};

class ReplayTest : public FreeCameraTest {
protected:
    // L comes first because P records nothing while the fly controls are off. The camera is left
    // in a pose that is none of the points, so its position tells whether a replay has moved it.
    void Record() {
        Release(KeyCode::L);
        for (std::size_t i = 0; i < POINTS.size(); ++i) {
            Transform().SetPosition(POINTS[i]);
            Transform().SetEulerAngles(ANGLES[i]);
            Release(KeyCode::P);
        }
        Transform().SetPosition({-5, -5, -5});
        Transform().SetEulerAngles({0, 45, 0});
    }
};

TEST_F(ReplayTest, ThreePointsReplayFromTheFirstAfterHalfASecondTwoSecondsToEachInOrder) {
    ASSERT_NO_FATAL_FAILURE(Record());
    ASSERT_EQ(camera->Positions.size(), 3u);
    ASSERT_EQ(camera->RotationsEuler.size(), 3u);
    // Injected by hand instead of through Release, so that the two frames can be checked apart:
    // the press changes nothing, the release starts the replay.
    Input::InjectKeyDown(KeyCode::G);
    Input::InjectKeyUp(KeyCode::G);
    RunFrames(1);
    ExpectNear(Transform().position(), {-5, -5, -5});
    RunFrames(1);
    // At the first point at once.
    ExpectNear(Transform().position(), POINTS[0]);
    ExpectTurnedTo(Transform(), ANGLES[0]);
    ASSERT_TRUE(camera->Replay().IsActive());
    // 6.5 seconds in all: at the first point until 2.5, on the way to the second until 4.5 and to
    // the third until 6.5. The steps below sample it at about 2.4, 3.5, 5.5 and 7.0 seconds.
    EXPECT_DOUBLE_EQ(camera->Replay().Duration(), 0.5 + 3 * 2.0);

    // The half-second wait and the two seconds spent at the first point.
    RunFor({2.4});
    ExpectNear(Transform().position(), POINTS[0]);
    // Halfway to the second point (a frame's move either way): linear in position and in
    // the turn.
    RunFor({1.1});
    // This leg covers 10 units in two seconds, or 0.083 a frame, inside the 0.1 allowed; the next
    // covers 20, or 0.167 a frame, hence its 0.2.
    ExpectNear(Transform().position(), {5, 1, 0}, 0.1f);
    ExpectTurnedTo(Transform(), {0, 45, 0}, 1.0f);
    // Halfway from the second point to the third.
    RunFor({2.0});
    ExpectNear(Transform().position(), {10, 1, 10}, 0.2f);
    RunFor({1.5});
    ExpectNear(Transform().position(), POINTS[2]);
    ExpectTurnedTo(Transform(), ANGLES[2], 0.1f);
    EXPECT_FALSE(camera->Replay().IsActive());
}

TEST_F(ReplayTest, TheReplayTakesTheLongerOfTheMoveAndTheTurnPerPoint) {
    // With unequal times each point takes three seconds, and the move ends after the first of them
    // while the turn goes on. So at 4.7 seconds the camera already stands on the second point,
    // only partly turned.
    camera->OnePointMovingDuration = 1.0f;
    camera->OnePointRotatingDuration = 3.0f;
    ASSERT_NO_FATAL_FAILURE(Record());
    Release(KeyCode::G);
    EXPECT_DOUBLE_EQ(camera->Replay().Duration(), 0.5 + 3 * 3.0);
    // The move to the second point starts after the first turn's three seconds.
    RunFor({3.4});
    ExpectNear(Transform().position(), POINTS[0], 0.01f);
    RunFor({1.3});
    ExpectNear(Transform().position(), POINTS[1]);
    // Over three seconds from 3.5 s: 1.2 s of 90 degrees.
    ExpectTurnedTo(Transform(), {0, 36, 0}, 1.0f);
}

TEST_F(ReplayTest, ReplayingWithNothingRecordedOrAfterTheClearKeyDoesNothing) {
    Release(KeyCode::L);
    Transform().SetPosition({3, 3, 3});
    Release(KeyCode::G);
    RunFor({1.0});
    ExpectNear(Transform().position(), {3, 3, 3});
    EXPECT_FALSE(camera->Replay().IsValid());

    ASSERT_NO_FATAL_FAILURE(Record());
    Release(KeyCode::R);
    EXPECT_TRUE(camera->Positions.empty());
    EXPECT_TRUE(camera->RotationsEuler.empty());
    Release(KeyCode::G);
    RunFor({3.0});
    ExpectNear(Transform().position(), {-5, -5, -5});
    EXPECT_FALSE(camera->Replay().IsValid());
}

TEST_F(ReplayTest, ListsOfDifferentLengthsAreReportedAndNothingMoves) {
    ASSERT_NO_FATAL_FAILURE(Record());
    // Leaves three positions against two rotations. Even the two complete points are not replayed.
    camera->RotationsEuler.pop_back();
    Release(KeyCode::G);
    RunFor({1.0});
    ExpectNear(Transform().position(), {-5, -5, -5});
    EXPECT_EQ(Host().CountLog(FreeCameraController::WAYPOINTS_MISMATCH, engine::LogType::Error), 1);
}

TEST(DeveloperInfoTest, TheLabelLeavesWhenItsSceneStarts) {
    engine::testing::TestHost host;
    GameObject* label = GameObject::Create("Developer Info");
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<DeveloperInfo>()->SetInfoField(text);
    // A Ref reads as false once its object is destroyed, so it can still be asked when the raw
    // pointer must no longer be used.
    const engine::Ref<GameObject> watched(label);
    host.RunFrames(1);
    EXPECT_FALSE(watched);
}

}  // namespace
