/*
 * Checks which objects EventSystem::RaycastAll finds under a screen point in a 3D scene, and in
 * what order. The fixture sets up an event system and a main camera with a PhysicsRaycaster; tests
 * add box colliders and canvases, and HitsAt turns the result into object names with the order
 * kept. Overlay canvases come before everything in the world, and the rest is sorted by distance
 * along the ray.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

// Hits in the 3D world: colliders seen by a camera, and world-space canvases.
class WorldRaycastTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        system = testing::MakeEventSystem();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<PhysicsRaycaster>();
    }
    GameObject* Box(const char* name, Vector3 position, int layer = 0) {
        GameObject* box = GameObject::Create(name);
        box->transform()->SetPosition(position);
        box->SetLayer(layer);
        box->AddComponent<BoxCollider>();
        return box;
    }
    Names HitsAt(Vector2 point) {
        PointerEventData data(system);
        data.position = point;
        std::vector<RaycastResult> hits;
        system->RaycastAll(data, hits);
        Names names;
        for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->name());
        return names;
    }

    EventSystem* system = nullptr;
    Camera* camera = nullptr;
};

TEST_F(WorldRaycastTest, CollidersComeNearestFirstBehindTheOverlayAndByTheEventMask) {
    const Vector2 centre(960, 540);
    Box("Far", {0, 0, 10});
    Box("Near", {0, 0, 5});
    Box("OtherLayer", {0, 0, 3}, 8);
    EXPECT_EQ(HitsAt(centre), (Names{"OtherLayer", "Near", "Far"}));
    // Clears bit 8 and leaves the others set, so only the box on layer 8 drops out although it is
    // the nearest.
    camera->GetComponent<PhysicsRaycaster>()->SetEventMask(~(1 << 8));
    EXPECT_EQ(HitsAt(centre), (Names{"Near", "Far"}));
    EXPECT_EQ(HitsAt({10, 10}), Names{});

    Canvas* overlay = testing::MakeCanvas();
    // Spans 900 to 1000 by 500 to 600 and so covers the centre point (960, 540).
    testing::MakeImage("Button", overlay->transform(), Rect(900, 500, 100, 100));
    EXPECT_EQ(HitsAt(centre), (Names{"Button", "Near", "Far"}));
}

TEST_F(WorldRaycastTest, AWorldSpaceCanvasIsHitWhereTheRayCrossesIt) {
    Canvas* world = testing::MakeCanvas("WorldCanvas");
    world->SetRenderMode(RenderMode::WorldSpace);
    RectTransform* rect = world->rectTransform();
    // Four units wide and centred on x = 0, the canvas reaches from -2 to 2, and the panel below
    // takes -2 to 0.
    rect->SetSizeDelta({4, 2});
    rect->SetPosition(Vector3(0, 0, 5));
    testing::MakeImage("Panel", rect, Rect(0, 0, 2, 2));  // the canvas's left half
    RunFrames(1);
    EXPECT_EQ(HitsAt({700, 540}), (Names{"Panel"}));  // left of centre: on the panel
    EXPECT_EQ(HitsAt({1200, 540}), Names{});          // the right half holds nothing
    rect->SetLocalEulerAngles(Vector3(0, 90, 0));     // edge-on: nothing to hit
    EXPECT_EQ(HitsAt({700, 540}), Names{});
}

// A world-space canvas and 3D objects sort by their real distance along the ray; the
// canvas hit carries where the ray met it.
TEST_F(WorldRaycastTest, AWorldSpaceCanvasSortsWithObjectsByDistance) {
    Canvas* world = testing::MakeCanvas("WorldCanvas");
    world->SetRenderMode(RenderMode::WorldSpace);
    RectTransform* rect = world->rectTransform();
    rect->SetSizeDelta({4, 2});
    rect->SetPosition(Vector3(0, 0, 5));
    testing::MakeImage("Panel", rect, Rect(0, 0, 2, 2));
    RunFrames(1);
    // The middle of the panel. It is projected to the screen and cast back from there, so the ray
    // should meet the canvas at this same point.
    const Vector3 target(-1, 0, 5);
    const Vector3 screen = camera->WorldToScreenPoint(target);
    const Vector2 point(screen.x, screen.y);

    PointerEventData data(system);
    data.position = point;
    std::vector<RaycastResult> hits;
    system->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    // Measured from where the ray starts (the near plane), as for colliders.
    const Vector3 origin = camera->ScreenPointToRay(screen).origin();
    EXPECT_NEAR(hits[0].distance, (target - origin).magnitude(), 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.x, target.x, 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.y, target.y, 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.z, target.z, 1e-3f);
    // The canvas is not rotated and the camera looks along +z, so the normal points back at the
    // camera.
    EXPECT_NEAR(hits[0].worldNormal.z, -1.0f, 1e-5f);

    GameObject* behind = Box("Behind", {-1, 0, 9});
    // From a perspective camera at the origin, the ray through (-1, 0, 5) has drifted to x = -1.8
    // at z = 9. The box is widened around x = -1 so that the ray still meets it.
    behind->transform()->SetLocalScale({4, 4, 1});
    EXPECT_EQ(HitsAt(point), (Names{"Panel", "Behind"}));
    GameObject* before = Box("Before", {-1, 0, 3});
    // Nearer than the canvas the same ray is closer to the axis, at x = -0.6 for z = 3, and the
    // extra width keeps it away from the box's edge.
    before->transform()->SetLocalScale({2, 2, 1});
    EXPECT_EQ(HitsAt(point), (Names{"Before", "Panel", "Behind"}));
}

}  // namespace
}  // namespace engine
