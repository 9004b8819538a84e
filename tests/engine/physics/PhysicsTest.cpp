/*
 * Casts rays into small scenes and checks which colliders are hit, at what distance and in what
 * order. Colliders take their world shape from their transform, and a query then narrows them by
 * layer mask, trigger setting, maximum distance and whether they are live. Most distances follow
 * from default sizes: a box one unit wide, a sphere of radius 0.5, and a capsule of radius 0.5 and
 * height 2. The remaining tests cover non-finite rays, world bounds and cloned colliders.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/MathAssertions.h"
#include "engine/math/SpatialTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

using engine::testing::Near;

class PhysicsTest : public engine::testing::SpatialTest {
protected:
    // The default box reaches 0.5 from its centre, so one placed at z = 5 is hit at 4.5 by a ray
    // from the origin along +z.
    static BoxCollider* Box(const Vector3& position, int layer = 0) {
        GameObject* object = Make("box", position);
        object->SetLayer(layer);
        return object->AddComponent<BoxCollider>();
    }
};

// The collider is built by a function, not in the table itself, so that just one row's scene
// exists while its ray is cast. The distance and normal are read only when a hit is expected.
struct ShapeCase {
    const char* name;
    std::function<void()> build;  // places one collider
    Ray ray;
    bool hit;
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsTest, CollidersFollowTheirTransform) {
    const ShapeCase cases[] = {
        {"box scaled up",
         [] {
             // Half the unit size times 2 is 1, so the front face is at 10 - 1 = 9.
             Make("b", {0, 0, 10}, Quaternion::identity, {2, 2, 2})->AddComponent<BoxCollider>();
         },
         Ray({0, 0, 0}, Vector3::forward), true, 9.0f, Vector3::back},
        {"box with an offset centre",
         [] {
             // The centre is an offset in local space: the box sits at z = 11 and its front face
             // at 10.5.
             Make("b", {0, 0, 10})->AddComponent<BoxCollider>()->SetCenter({0, 0, 1});
         },
         Ray({0, 0, 0}, Vector3::forward), true, 10.5f, Vector3::back},
        {"long box turned to lie along z",
         [] {
             // The length of 4 lies along local x, and the quarter turn about y lays it along z
             // from -2 to 2. From z = -10 that is 8.
             Make("b", Vector3::zero, Quaternion::Euler(0, 90, 0), {4, 1, 1})->AddComponent<BoxCollider>();
         },
         Ray({0, 0, -10}, Vector3::forward), true, 8.0f, Vector3::back},
        {"box turned 45 degrees is hit on a turned face",
         [] {
             // The near edge is at z = 10 - 0.7071 where x = 0, and the face recedes one unit in z
             // for each unit in x. At x = 0.2 the hit is at 9.2929 + 0.2 = 9.4929.
             Make("b", {0, 0, 10}, Quaternion::Euler(0, 45, 0))->AddComponent<BoxCollider>();
         },
         Ray({0.2f, 0, 0}, Vector3::forward),
         true,
         10.2f - 0.70710677f,
         {0.70710677f, 0, -0.70710677f}},
        {"box seen past its turned corner",
         [] {
             // The turned corner reaches x = 0.7071, half the diagonal, so a ray at 0.75 passes
             // just outside. Testing against the axis-aligned bounds of an unturned box would give
             // the same miss, but the row above tells the two apart.
             Make("b", {0, 0, 10}, Quaternion::Euler(0, 45, 0))->AddComponent<BoxCollider>();
         },
         Ray({0.75f, 0, 0}, Vector3::forward),
         false,
         0,
         {}},
        {"flat box hit on its scaled-up face",
         [] {
             // The half height is 0.5 * 0.5 = 0.25, which puts the top at y = -0.75, and 5 + 0.75
             // = 5.75. The ray at x = 3 hits because the box is 10 wide.
             Make("b", {0, -1, 0}, Quaternion::identity, {10, 0.5f, 10})->AddComponent<BoxCollider>();
         },
         Ray({3, 5, 3}, Vector3::down), true, 5.75f, Vector3::up},
        {"sphere grows with the largest scale",
         [] {
             // A sphere stays round: the largest scale, 3, gives a radius of 1.5 even along z,
             // where the scale is 1. So 10 - 1.5 = 8.5.
             Make("s", Vector3::zero, Quaternion::identity, {1, 3, 1})->AddComponent<SphereCollider>();
         },
         Ray({0, 0, -10}, Vector3::forward), true, 8.5f, Vector3::back},
        {"sphere under a scaled parent",
         [] {
             // The parent's scale doubles both the local offset, from 5 to 10, and the radius,
             // from 0.5 to 1, so the hit is at 9.
             GameObject* parent = Make("p", Vector3::zero, Quaternion::identity, {2, 2, 2});
             GameObject* child = GameObject::Create("s", parent->transform());
             child->transform()->SetLocalPosition({0, 0, 5});
             child->AddComponent<SphereCollider>();
         },
         Ray({0, 0, 0}, Vector3::forward), true, 9.0f, Vector3::back},
        {"capsule along z",
         [] {
             // Direction 2 picks the z axis. The height counts the caps too, so the ends are at -2
             // and 2.
             auto* c = Make("c")->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             c->SetHeight(4);
         },
         Ray({0, 0, -10}, Vector3::forward), true, 8.0f, Vector3::back},
        {"capsule along x, turned onto z",
         [] {
             // Direction 0 is local x, which the turn lays along z, so the result must equal that
             // of the row above.
             auto* c = Make("c", Vector3::zero, Quaternion::Euler(0, 90, 0))->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetHeight(4);
         },
         Ray({0, 0, -10}, Vector3::forward), true, 8.0f, Vector3::back},
        {"capsule stretched along its axis",
         [] {
             // The scale along the axis stretches the height: 2 * 2 = 4, so the top is at y = 2
             // and 10 - 2 = 8.
             Make("c", Vector3::zero, Quaternion::identity, {1, 2, 1})->AddComponent<CapsuleCollider>();
         },
         Ray({0, 10, 0}, Vector3::down), true, 8.0f, Vector3::up},
        {"capsule side keeps its radius",
         [] {
             // The scale along the axis does not widen the capsule. Its straight side runs up to y
             // = 2 - 0.5 = 1.5, so a ray at 1.2 still meets the side, not a cap.
             Make("c", Vector3::zero, Quaternion::identity, {1, 2, 1})->AddComponent<CapsuleCollider>();
         },
         Ray({-10, 1.2f, 0}, Vector3::right), true, 9.5f, Vector3::left},
        {"capsule shorter than its width is a sphere",
         [] { Make("c")->AddComponent<CapsuleCollider>()->SetHeight(0.2f); }, Ray({0, 10, 0}, Vector3::down),
         true, 9.5f, Vector3::up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.build();
        RaycastHit hit;
        // A wrong result ends the whole test here, since the colliders left behind would disturb
        // the later rows.
        ASSERT_EQ(c.hit, Physics::Raycast(c.ray, hit));
        if (c.hit) {
            EXPECT_NEAR(c.distance, hit.distance, 1e-4f);
            EXPECT_TRUE(Near(c.normal, hit.normal));
            EXPECT_TRUE(Near(c.ray.GetPoint(c.distance), hit.point));
            ASSERT_NE(nullptr, hit.collider.Get());
            EXPECT_EQ(hit.collider->transform(), hit.transform());
            // The collider may sit on a child, so its root is destroyed and the parent goes with
            // it.
            Object::Destroy(hit.collider->gameObject()->transform()->root()->gameObject());
        } else {
            // A miss gives no collider to start from, so the row's objects are found by type.
            for (Collider* collider : Object::FindObjectsOfType<Collider>())
                Object::Destroy(collider->transform()->root()->gameObject());
        }
        // No frame has run since Destroy, so this also proves that a destroyed collider leaves the
        // queries at once.
        EXPECT_FALSE(Physics::Raycast(c.ray, hit));
    }
}

TEST_F(PhysicsTest, LayerMasksChooseWhatARayCanHit) {
    // LayerNames expects "Ground" to be unknown, so a name set here must not outlast this test.
    LayerTable::Instance().SetLayerName(10, "Ground");
    Box({0, 0, 5}, 0);
    Box({0, 0, 10}, 10);
    Box({0, 0, 15}, LayerMask::NameToLayer("Ignore Raycast"));
    const Ray ray({0, 0, 0}, Vector3::forward);
    // A mask has one bit for each layer, and a collider is considered when its layer's bit is set.
    // An unknown name adds no bit, so that mask is 0 and hits nothing. The box on the ignored
    // layer is reached at 14.5 only through a mask that includes its layer.
    const struct {
        const char* name;
        int mask;
        bool hit;
        float distance;
    } cases[] = {
        {"default layers take the nearest", Physics::DefaultRaycastLayers, true, 4.5f},
        {"the ground only", 1 << 10, true, 9.5f},
        {"the ground by name", LayerMask::GetMask({"Ground"}), true, 9.5f},
        {"ignored layer only when named", LayerMask::GetMask({"Ignore Raycast"}), true, 14.5f},
        {"an unknown name gives nothing", LayerMask::GetMask({"NoSuchLayer"}), false, 0},
        {"an empty layer", 1 << 20, false, 0},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_EQ(c.hit, Physics::Raycast(ray, hit, Mathf::Infinity, c.mask)) << c.name;
        if (c.hit) {
            EXPECT_NEAR(c.distance, hit.distance, 1e-4f) << c.name;
        }
    }
    // Nothing on the default layers lies past the ignored box.
    EXPECT_EQ(2u, Physics::RaycastAll(ray).size());
    // AllLayers also takes in the layer that the default mask leaves out, hence one hit more.
    EXPECT_EQ(3u, Physics::RaycastAll(ray, Mathf::Infinity, Physics::AllLayers).size());
}

TEST_F(PhysicsTest, LayerNames) {
    EXPECT_EQ(0, LayerMask::NameToLayer("Default"));
    EXPECT_EQ(5, LayerMask::NameToLayer("UI"));
    EXPECT_EQ(-1, LayerMask::NameToLayer("Ground"));
    EXPECT_EQ(-1, LayerMask::NameToLayer(""));
    LayerTable::Instance().SetLayerName(31, "Top");
    // Layers run from 0 to 31. Naming layer 32 has no effect, so the lookup below answers -1.
    LayerTable::Instance().SetLayerName(32, "Outside");
    EXPECT_EQ(31, LayerMask::NameToLayer("Top"));
    EXPECT_EQ(-1, LayerMask::NameToLayer("Outside"));
    EXPECT_EQ("Top", LayerMask::LayerToName(31));
    EXPECT_EQ("", LayerMask::LayerToName(-1));
    // Layer 31 is the sign bit of an int, so it is shifted as unsigned and then converted. The
    // mask comes out negative, and code must not treat that as an error.
    EXPECT_EQ((1 << 0) | (1 << 5) | static_cast<int>(1u << 31), LayerMask::GetMask({"Default", "UI", "Top"}));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Top"})).Contains(31));
    // Shifting a 32-bit value by 32 is undefined in C++, so the layer has to be checked against
    // the range before any shift.
    EXPECT_FALSE(LayerMask(1 << 3).Contains(32));
}

TEST_F(PhysicsTest, OnlyLiveCollidersAreHit) {
    const Ray ray({0, 0, 0}, Vector3::forward);
    BoxCollider* box = Box({0, 0, 5});
    RaycastHit hit;
    // The collider's own switch and its object's active state each take it out of the queries, and
    // turning either back on restores it with no frame in between.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    box->gameObject()->SetActive(true);
    // This hit is kept on purpose: its collider is destroyed next, and the handle is read again
    // after a frame.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    Object::Destroy(box->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // A hit kept from before reads a null collider rather than a freed one.
    RunFrames(1);
    EXPECT_EQ(nullptr, hit.collider.Get());
    EXPECT_EQ(nullptr, hit.transform());
}

TEST_F(PhysicsTest, TriggersFollowTheQuerySetting) {
    Box({0, 0, 5})->SetIsTrigger(true);
    Box({0, 0, 10});
    const Ray ray({0, 0, 0}, Vector3::forward);
    // The trigger is the nearer box, so 4.5 means that triggers counted and 9.5 that they were
    // passed over. The global setting matters only for UseGlobal; the other two values override
    // it, as the last two rows show.
    const struct {
        bool global;
        QueryTriggerInteraction query;
        float nearest;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, 4.5f},
        {false, QueryTriggerInteraction::UseGlobal, 9.5f},
        {true, QueryTriggerInteraction::Ignore, 9.5f},
        {false, QueryTriggerInteraction::Collide, 4.5f},
    };
    for (const auto& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers, c.query));
        EXPECT_NEAR(c.nearest, hit.distance, 1e-4f);
    }
}

TEST_F(PhysicsTest, MultipleHitsComeNearestFirst) {
    // Made far to near, so that the order is not the order of creation.
    Box({0, 0, 30});
    Box({0, 0, 20});
    Make("s", {0, 0, 10})->AddComponent<SphereCollider>();
    const Ray ray({0, 0, 0}, Vector3::forward);

    const auto all = Physics::RaycastAll(ray);
    // The size is asserted first because the next lines index the result.
    ASSERT_EQ(3u, all.size());
    EXPECT_NEAR(9.5f, all[0].distance, 1e-4f);
    EXPECT_NEAR(19.5f, all[1].distance, 1e-4f);
    EXPECT_NEAR(29.5f, all[2].distance, 1e-4f);
    // The limit of 25 keeps the hits at 9.5 and 19.5 and drops the one at 29.5.
    EXPECT_EQ(2u, Physics::RaycastAll(ray, 25.0f).size());
    EXPECT_FALSE(Physics::Raycast(ray, 9.0f));
    // The maximum distance is inclusive: a face exactly 9.5 away still counts.
    EXPECT_TRUE(Physics::Raycast(ray, 9.5f));

    std::array<RaycastHit, 5> buffer;
    buffer[3].distance = -7.0f;  // a result from an earlier cast
    EXPECT_EQ(3, Physics::RaycastNonAlloc(ray, buffer));
    EXPECT_NEAR(9.5f, buffer[0].distance, 1e-4f);
    EXPECT_NEAR(29.5f, buffer[2].distance, 1e-4f);
    // Entries past the returned count are left untouched, so a caller must read no further than
    // the count.
    EXPECT_EQ(-7.0f, buffer[3].distance);

    // A buffer too small keeps the nearest hits.
    std::array<RaycastHit, 2> small;
    EXPECT_EQ(2, Physics::RaycastNonAlloc(ray, small));
    EXPECT_NEAR(9.5f, small[0].distance, 1e-4f);
    EXPECT_NEAR(19.5f, small[1].distance, 1e-4f);
    // An empty buffer is allowed and yields 0.
    EXPECT_EQ(0, Physics::RaycastNonAlloc(ray, std::span<RaycastHit>()));
    EXPECT_EQ(1, Physics::RaycastNonAlloc(ray, small, 15.0f));
}

TEST_F(PhysicsTest, RaysFromOrAlongNonFiniteValuesHitNothing) {
    // One of each shape straight ahead of a ray from (0, 0, -20) along +z.
    Box({0, 0, 10});
    Make("s", {0, 0, 20})->AddComponent<SphereCollider>();
    Make("c", {0, 0, 30})->AddComponent<CapsuleCollider>();
    // Shows first that the same scene is hit three times by a finite ray, so the misses below come
    // from the values alone.
    ASSERT_EQ(3u, Physics::RaycastAll(Ray({0, 0, -20}, Vector3::forward)).size());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Vector3 origin;
        Vector3 direction;
    } cases[] = {
        {"NaN origin", {nan, nan, nan}, Vector3::forward},
        {"NaN x of the origin", {nan, 0, -20}, Vector3::forward},
        {"infinite origin", {0, inf, -20}, Vector3::forward},
        {"infinite direction", {0, 0, -20}, {0, 0, inf}},
    };
    // The single, collecting and buffer-filling queries must agree, so each case goes through them
    // all.
    for (const auto& c : cases) {
        const Ray ray(c.origin, c.direction);
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(ray, hit)) << c.name;
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit)) << c.name;
        EXPECT_TRUE(Physics::RaycastAll(ray).empty()) << c.name;
        std::array<RaycastHit, 4> buffer;
        EXPECT_EQ(0, Physics::RaycastNonAlloc(ray, buffer)) << c.name;
    }
}

TEST_F(PhysicsTest, ColliderBoundsInWorldSpace) {
    auto* box = Make("b", {1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1})->AddComponent<BoxCollider>();
    // Size times scale is (2, 2, 4), or half extents (1, 1, 2). The quarter turn about y swaps x
    // and z, giving (2, 1, 1).
    box->SetSize({1, 2, 4});
    EXPECT_TRUE(Near({1, 2, 3}, box->bounds().center));
    EXPECT_TRUE(Near({2, 1, 1}, box->bounds().extents));

    auto* capsule = Make("c", {0, 5, 0})->AddComponent<CapsuleCollider>();
    // Along x the half height is 1, while y and z keep the radius of 0.5.
    capsule->SetDirection(0);
    EXPECT_TRUE(Near({1, 0.5f, 0.5f}, capsule->bounds().extents));
    EXPECT_TRUE(Near({0, 5, 0}, capsule->bounds().center));

    // A negative scale counts by its absolute value: 0.5 * 4 = 2.
    auto* sphere = Make("s", Vector3::zero, Quaternion::identity, {1, -4, 1})->AddComponent<SphereCollider>();
    EXPECT_TRUE(Near({2, 2, 2}, sphere->bounds().extents));
}

TEST_F(PhysicsTest, ClonesKeepTheirShape) {
    auto* capsule = Make("c", {0, 0, 10})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(2.0f);
    capsule->SetHeight(6.0f);
    capsule->SetDirection(2);
    capsule->SetIsTrigger(true);
    GameObject* copy = Object::Instantiate(capsule->gameObject());
    // Moved well aside so that the ray at x = 50 can meet only the copy, not the original at x =
    // 0.
    copy->transform()->SetPosition({50, 0, 10});
    auto* copied = copy->GetComponent<CapsuleCollider>();
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(2.0f, copied->radius());
    EXPECT_EQ(6.0f, copied->height());
    EXPECT_EQ(2, copied->direction());
    EXPECT_TRUE(copied->isTrigger());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({50, 0, 0}, Vector3::forward), hit));
    EXPECT_EQ(copied, hit.collider.Get());
    // Half the copied height of 6 lies in front of z = 10, so the hit is at 7. The default height
    // would give another distance.
    EXPECT_NEAR(7.0f, hit.distance, 1e-4f);
}

}  // namespace
}  // namespace engine
