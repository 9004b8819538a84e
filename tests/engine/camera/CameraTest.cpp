/*
 * Checks the camera's conversions between world, view, viewport and screen space, first against
 * points worked out by hand and then against each other as round trips. Rays from the screen are
 * tested both as geometry and by a physics raycast. Further tests cover how the viewport rect and
 * a render target set the pixel size, how cameras are listed and the main one chosen, and which
 * settings a clone keeps. Expected pixel values rest on the screen size that the fixture sets
 * before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/MathAssertions.h"
#include "engine/math/SpatialTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

using engine::testing::Near;

class CameraTest : public engine::testing::SpatialTest {
protected:
    // The tests' pixel numbers and the 16:9 aspect depend on this resolution.
    CameraTest() { Screen::SetResolution(1920, 1080); }

    static Camera* MakeCamera(const Vector3& position = Vector3::zero,
                              const Quaternion& rotation = Quaternion::identity) {
        return Make("camera", position, rotation)->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PerspectiveProjectionOfKnownPoints) {
    Camera* camera = MakeCamera();
    // With a 90 degree field of view the half height of the picture equals the depth, as tan 45 is
    // 1, and the half width is the depth times the aspect. The point (-5 * aspect, -2.5, 5) is
    // therefore on the left edge, and at (-2.5 / 5 + 1) / 2 = 0.25 in height. A point behind the
    // camera keeps its negative depth in z.
    camera->SetFieldOfView(90.0f);
    const float aspect = 1920.0f / 1080.0f;
    const struct {
        const char* name;
        Vector3 world;
        Vector3 viewport;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 10, 10}, {0.5f, 1.0f, 10}},
        {"right edge", {10 * aspect, 0, 10}, {1.0f, 0.5f, 10}},
        {"lower left quarter", {-5 * aspect, -2.5f, 5}, {0.0f, 0.25f, 5}},
        {"behind the camera", {0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(c.viewport, camera->WorldToViewportPoint(c.world))) << c.name;
        // Screen z stays the depth in world units; x and y alone are scaled to pixels, which is
        // why the tolerance is looser than for the viewport.
        const Vector3 screen{c.viewport.x * 1920, c.viewport.y * 1080, c.viewport.z};
        EXPECT_TRUE(Near(screen, camera->WorldToScreenPoint(c.world), 1e-2f)) << c.name;
    }
}

TEST_F(CameraTest, WorldScreenAndRayRoundTrips) {
    struct Setup {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        bool orthographic;
        Rect rect;
    };
    const Setup setups[] = {
        {"plain perspective", Vector3::zero, Quaternion::identity, false, {0, 0, 1, 1}},
        {"turned and moved", {3, 10, -7}, Quaternion::Euler(40, 30, 0), false, {0, 0, 1, 1}},
        {"rolled", {-2, 1, 0}, Quaternion::Euler(10, -60, 25), false, {0, 0, 1, 1}},
        {"right half of the screen", {0, 5, -5}, Quaternion::Euler(20, 0, 0), false, {0.5f, 0, 0.5f, 1}},
        {"orthographic", {0, 20, 0}, Quaternion::Euler(90, 0, 0), true, {0, 0, 1, 1}},
        {"orthographic, lower band", {1, 2, -3}, Quaternion::Euler(30, 45, 0), true, {0, 0.1f, 1, 0.4f}},
    };
    // The origin is also the camera's own position in the first setup, so a depth of zero has to
    // survive the round trips too.
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 6}, {2, -1, 1}};
    for (const auto& s : setups) {
        SCOPED_TRACE(s.name);
        Camera* camera = MakeCamera(s.position, s.rotation);
        camera->SetOrthographic(s.orthographic);
        camera->SetRect(s.rect);
        for (const Vector3& p : points) {
            // The z of the result carries the depth, without which the way back to a single world
            // point would be ambiguous.
            const Vector3 screen = camera->WorldToScreenPoint(p);
            EXPECT_TRUE(Near(p, camera->ScreenToWorldPoint(screen), 1e-3f));
            const Vector3 viewport = camera->WorldToViewportPoint(p);
            EXPECT_TRUE(Near(p, camera->ViewportToWorldPoint(viewport), 1e-3f));
            EXPECT_TRUE(Near(viewport, camera->ScreenToViewportPoint(screen), 1e-4f));

            // The matrices agree with the conversions.
            const Vector3 view = camera->worldToCameraMatrix().MultiplyPoint3x4(p);
            // View space looks down negative z, so the depth in front of the camera is the negated
            // view z.
            EXPECT_NEAR(viewport.z, -view.z, 1e-4f);
            EXPECT_TRUE(Near(p, camera->cameraToWorldMatrix().MultiplyPoint3x4(view), 1e-3f));
            const Vector3 ndc = camera->projectionMatrix().MultiplyPoint(view);
            // Normalized device coordinates run from -1 to 1 and the viewport from 0 to 1,
            // relative to the camera's own rect: -1 gives 0, and 0 gives 0.5.
            EXPECT_NEAR(viewport.x, (ndc.x + 1.0f) * 0.5f, 1e-4f);
            EXPECT_NEAR(viewport.y, (ndc.y + 1.0f) * 0.5f, 1e-4f);

            // The ray through the point's screen position passes through the point.
            const Ray ray = camera->ScreenPointToRay(screen);
            // The dot product is the distance along the ray, given a direction of length one. It
            // can be negative: for a point at the camera's own position it is minus the near
            // distance, since the ray starts on the near plane.
            const float along = Vector3::Dot(p - ray.origin(), ray.direction());
            EXPECT_TRUE(Near(p, ray.GetPoint(along), 1e-3f));
            // It starts on the near plane.
            EXPECT_NEAR(camera->nearClipPlane(), camera->WorldToViewportPoint(ray.origin()).z, 1e-4f);
            if (s.orthographic) {
                // Orthographic rays are parallel, so the direction does not depend on the pixel.
                EXPECT_TRUE(Near(camera->transform()->forward(), ray.direction()));
            }
        }
        Object::Destroy(camera->gameObject());
    }
}

TEST_F(CameraTest, RaysFromTheScreenHitWhatIsDrawnThere) {
    Camera* camera = MakeCamera({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    auto* box = Make("target", {4, 0, 3})->AddComponent<BoxCollider>();
    // The point is in the middle of the box's top face. The camera looks down at 45 degrees from
    // above, so the ray meets this face first and the hit should return the very point that was
    // projected.
    const Vector3 screen = camera->WorldToScreenPoint({4, 0.5f, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(screen), hit, camera->farClipPlane()));
    EXPECT_EQ(box, hit.collider.Get());
    EXPECT_TRUE(Near({4, 0.5f, 3}, hit.point, 1e-3f));
}

// A rect reaching past the screen is cut, not moved: x from -0.5 to 0.5 becomes 0 to 0.5, and y
// from 0.5 to 1.5 becomes 0.5 to 1. The pixel rect and the aspect follow from the cut rect, here
// 960 by 540.
TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelRect) {
    Camera* camera = MakeCamera();
    const struct {
        const char* name;
        Rect rect;
        Rect expectedRect;
        Rect pixels;
    } cases[] = {
        {"full screen", {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1920, 1080}},
        {"right half", {0.5f, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}, {960, 0, 960, 1080}},
        {"clamped to the screen", {-0.5f, 0.5f, 1, 1}, {0, 0.5f, 0.5f, 0.5f}, {0, 540, 960, 540}},
    };
    for (const auto& c : cases) {
        camera->SetRect(c.rect);
        EXPECT_EQ(c.expectedRect, camera->rect()) << c.name;
        EXPECT_EQ(c.pixels, camera->pixelRect()) << c.name;
        EXPECT_NEAR(c.pixels.width / c.pixels.height, camera->aspect(), 1e-5f) << c.name;
    }
    camera->SetRect({0.5f, 0, 0.5f, 1});
    // A point straight ahead is centred in the camera's rect, not on the screen: 960 + 960 / 2 =
    // 1440.
    EXPECT_NEAR(1440.0f, camera->WorldToScreenPoint({0, 0, 5}).x, 1e-3f);

    // A render target replaces the screen; the image's height follows the picture's aspect.
    RenderTexture texture(640, static_cast<int>(640 / (400.0f / 300.0f)), 1, RenderTextureFormat::ARGB32);
    camera->SetRect({0, 0, 1, 1});
    camera->SetTargetTexture(&texture);
    // The texture was not created by hand; making it the target does that.
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(Rect(0, 0, 640, 480), camera->pixelRect());
    EXPECT_EQ(640, camera->pixelWidth());
    EXPECT_NEAR(4.0f / 3.0f, camera->aspect(), 1e-6f);
    // Clearing the target brings the screen size back, and the camera lets go of the local texture
    // before that is destroyed.
    camera->SetTargetTexture(nullptr);
    EXPECT_EQ(1920, camera->pixelWidth());

    // An empty rect has no aspect to divide by.
    camera->SetRect({0.3f, 0.3f, 0, 0});
    EXPECT_EQ(1.0f, camera->aspect());
    // With no width or height to divide by, x and y come out as 0 and the depth passes through.
    EXPECT_TRUE(Near({0, 0, 5}, camera->ScreenToViewportPoint({100, 100, 5})));
}

TEST_F(CameraTest, PixelSizesAndRoundedScreenPointsAreDefinedForNonFiniteValues) {
    Camera* camera = MakeCamera();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    camera->SetRect({nan, 0, 1, 1});
    // Converting NaN to int is undefined in C++, so a fixed result is required here. The NaN is in
    // x and spoils the width alone; the height is still 1080.
    EXPECT_EQ(std::numeric_limits<int>::min(), camera->pixelWidth());
    EXPECT_EQ(1080, camera->pixelHeight());

    // A point in the camera's own plane: the projection divides by a depth of 1e-7, so (1, 0, 0)
    // lands at x = (cot 30 / (16/9) / 1e-7 + 1) / 2 * 1920 = 9.35e9 pixels, past int's range.
    camera->SetRect({0, 0, 1, 1});
    const Vector3 screen = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(screen.x, 9e9f);
    EXPECT_EQ(std::numeric_limits<int>::min(), Mathf::RoundToInt(screen.x));
}

TEST_F(CameraTest, MainCameraAndEnumeration) {
    EXPECT_EQ(nullptr, Camera::main());
    Camera* ui = MakeCamera();
    ui->SetDepth(5);
    Camera* first = MakeCamera();
    first->gameObject()->SetTag("MainCamera");
    first->SetDepth(-1);
    Camera* second = MakeCamera();
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(first, Camera::main());
    // The list is ordered by depth, -1, then the default, then 5, although the camera with depth 5
    // was made first.
    EXPECT_EQ((std::vector<Camera*>{first, second, ui}), Camera::allCameras());
    EXPECT_EQ(3, Camera::allCamerasCount());

    first->SetEnabled(false);
    EXPECT_EQ(second, Camera::main());
    second->gameObject()->SetActive(false);
    EXPECT_EQ(nullptr, Camera::main());
    // A disabled camera and one on an inactive object both drop out of the count, which leaves the
    // untagged one; that one does not stand in as main.
    EXPECT_EQ(1, Camera::allCamerasCount());
    first->SetEnabled(true);
    EXPECT_EQ(first, Camera::main());
    Object::Destroy(first->gameObject());
    // The second tagged camera is still inactive, so destroying the first leaves no main camera.
    EXPECT_EQ(nullptr, Camera::main());
}

TEST_F(CameraTest, SettingsSurviveACloneAndStayUsable) {
    Camera* camera = MakeCamera({1, 2, 3});
    // The field of view is clamped, so 200 is stored as 179.
    camera->SetFieldOfView(200.0f);
    EXPECT_EQ(179.0f, camera->fieldOfView());
    camera->SetFieldOfView(35.0f);
    camera->SetOrthographicSize(7.0f);
    camera->SetNearClipPlane(1.0f);
    camera->SetFarClipPlane(1.0f);  // no depth range: the projection stays finite
    camera->SetRect({0, 0, 0.5f, 0.5f});
    const Matrix4x4 projection = camera->projectionMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(projection(r, c)));

    // The copy registers as a camera of its own, hence the count of two below.
    auto* copy = Object::Instantiate(camera->gameObject())->GetComponent<Camera>();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(35.0f, copy->fieldOfView());
    EXPECT_EQ(7.0f, copy->orthographicSize());
    EXPECT_EQ(Rect(0, 0, 0.5f, 0.5f), copy->rect());
    EXPECT_EQ(2, Camera::allCamerasCount());
}

}  // namespace
}  // namespace engine
