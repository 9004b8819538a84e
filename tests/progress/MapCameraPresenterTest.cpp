#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/events/PointerEventData.h"
#include "engine/render/MeshRenderer.h"
#include "progress/MapCameraPresenter.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

using engine::Vector3;

// A camera looking straight down from 10 units, orthographic with half-height 5 on a
// square screen, so the view on the ground is the square x, z in [-5, 5] around it.
class MapCameraTest : public engine::testing::EngineTest {
protected:
    void Build(const engine::Bounds& mapExtent, float eulerX = 90.0f) {
        engine::Screen::SetResolution(400, 400, false);
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
        cameraObject->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
        cameraObject->transform()->SetEulerAngles(Vector3(eulerX, 0.0f, 0.0f));
        engine::GameObject* map = engine::GameObject::Create("Map");
        map->AddComponent<engine::MeshRenderer>()->SetLocalBounds(mapExtent);
        presenter = engine::GameObject::Create("Drag")->AddComponent<MapCameraPresenter>();
        ui_fixtures::SetField(*presenter, "_camera", camera);
        ui_fixtures::SetField(*presenter, "_map", map);
        RunFrames(1);
    }
    void Drag(float dx, float dy) {
        engine::PointerEventData data(nullptr);
        data.delta = engine::Vector2(dx, dy);
        presenter->OnDragEvent.Raise(data);
    }
    Vector3 Position() const { return camera->transform()->position(); }

    engine::Camera* camera = nullptr;
    MapCameraPresenter* presenter = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Map x in [-20, 20], z in [-10, 10]; the view starts at x, z in [-5, 5]. One pixel is
// 0.05 units, so a drag of -100 px moves the camera +5.
TEST_F(MapCameraTest, DragStepsStopEachTestedEdgeOnTheMapsBorder) {
    struct Case {
        const char* name;
        Vector3 start;  // the camera's position before the step
        float dx, dy;
        Vector3 expected;
        int dragged;  // -1: a float residue may count either way
    };
    const Case cases[] = {
        {"inside: the ground follows the finger", {0, 10, 0}, -100, 40, {5, 10, -2}, 1},
        {"left edge stops on the left border", {-12, 10, 0}, 100, 0, {-15, 10, 0}, 1},
        {"left edge on the border: no x, z still applies", {-15, 10, 0}, 100, 40, {-15, 10, -2}, 1},
        {"far edge stops on the far border", {0, 10, 3}, 0, -100, {0, 10, 5}, 1},
        {"right edge stops on the right border", {12, 10, 0}, -100, 0, {15, 10, 0}, 1},
        {"near edge stops on the near border", {0, 10, -3}, 0, 100, {0, 10, -5}, 1},
        {"a zero step leaves the camera and is no drag", {2, 10, 1}, 0, 0, {2, 10, 1}, 0},
        {"on a corner pushing outwards: no move", {15, 10, 5}, -100, -100, {15, 10, 5}, -1},
    };
    Build(engine::Bounds(Vector3::zero, Vector3(40, 0, 20)));
    for (const Case& c : cases) {
        camera->transform()->SetPosition(c.start);
        presenter->IsDragged = c.dragged != 1;
        Drag(c.dx, c.dy);
        ExpectNear(Position(), c.expected, c.name);
        if (c.dragged >= 0) {
            EXPECT_EQ(presenter->IsDragged, c.dragged == 1) << c.name;
        }
    }
}

TEST_F(MapCameraTest, AViewWiderThanTheMapIsPulledToTheRightBorder) {
    // x in [-3, 3]: the view's left edge lies left of the map and its right edge right of it.
    Build(engine::Bounds(Vector3::zero, Vector3(6, 0, 40)));
    Drag(0, 0);
    ExpectNear(Position(), Vector3(-2, 10, 0), "the right edge rule is applied last");
}

TEST_F(MapCameraTest, ACornerRayAboveTheHorizonUsesTheOrigin) {
    // Looking level: no viewport ray meets the ground, every corner counts as the origin,
    // which the map extent always holds, so a step inside the map is kept as it is.
    Build(engine::Bounds(Vector3::zero, Vector3(40, 0, 20)), 0.0f);
    Drag(-20, -20);
    ExpectNear(Position(), Vector3(1, 10, 1), "corners at the origin limit nothing here");
    EXPECT_TRUE(presenter->IsDragged);
}

}  // namespace
