/*
 * Places a ChoosingTarget in a small scene, runs frames and checks the curve, the pool of elements
 * drawn along it and the end marker. A target set with SetTarget decides the end of the curve in
 * most tests; with no target, the end comes from a ray cast through the mouse position. Positions
 * are refreshed while a frame runs, so each test places its objects first, runs a frame and reads
 * the results afterwards. ClearCache drops target, points and pool together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "battle/ChoosingTarget.h"
#include "battle/TargetMarker.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The aiming arc at the world's origin with its element template and end marker. The main
// camera also sits at the origin and looks along +z, at a ground plane 10 units away.
class ChoosingTargetTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* element = GameObject::Create("Element");
        element->SetActive(false);
        GameObject* markerObject = GameObject::Create("Marker");
        GameObject::Create("Select", markerObject->transform());
        marker = markerObject->AddComponent<TargetMarker>();
        GameObject* arcObject = GameObject::Create("Arc");
        arc = arcObject->AddComponent<ChoosingTarget>();
        ui_fixtures::SetField(*arc, "_lineElement", element);
        ui_fixtures::SetField(*arc, "_targetMarker", marker);
    }

    // The position is the centre of the box, so a ray along +z meets it half its depth earlier: a
    // box at z = 6 with depth 1 is hit at 5.5.
    GameObject* Box(const char* name, Vector3 at, Vector3 size, int layer) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    void AimAtScreenCentre() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        // The middle of the screen gives a ray straight along the camera's axis, so hits stay on
        // the z axis and can be checked by z alone.
        engine::Input::InjectMousePosition({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0});
    }
    std::vector<int> ShownElements() const {
        std::vector<int> shown;
        // Indices are collected in ascending order, so the result compares directly with a plain
        // list of expected indices.
        for (int i = 0; i < arc->PoolSize(); ++i)
            if (arc->PoolElement(i)->activeSelf()) shown.push_back(i);
        return shown;
    }

    ChoosingTarget* arc = nullptr;
    TargetMarker* marker = nullptr;
};

TEST_F(ChoosingTargetTest, TheArcHasAPointAboutEveryFourTenthsAndShowsNoElementAtEitherEnd) {
    // The point count follows the chord divided by 0.4: 1.0 gives 2.5 steps and 4 points, 2.2
    // gives 5.5 steps and 7 points. The first point and the last two show no element, which leaves
    // index 1 of 4 points and indices 1 to 4 of 7. A chord below one step still has its two end
    // points.
    struct Case {
        float chord;
        int points;
        std::vector<int> shown;
    };
    // The targeted creature stands 0.2 beyond the arc's end.
    for (const Case& c : {Case{0.0f, 2, {}}, Case{0.3f, 2, {}}, Case{1.0f, 4, {1}}, Case{2.2f, 7, {1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.chord);
        GameObject* creature = GameObject::Create("Creature");
        // A chord of 1.0 puts the creature at x = 1.2. For a zero chord it stands on the origin
        // itself, with no offset added.
        creature->transform()->SetPosition({c.chord > 0 ? c.chord + ChoosingTarget::RADIUS_OFFSET : 0.0f, 0, 0});
        arc->SetTarget(creature->transform());
        RunFrames(1);
        const std::vector<Vector3>& points = arc->Positions();
        ASSERT_EQ(static_cast<int>(points.size()), c.points);
        EXPECT_EQ(points.front(), Vector3::zero);
        EXPECT_NEAR(points.back().x, c.chord, 1e-5f);
        EXPECT_GE(arc->PoolSize(), c.points);
        EXPECT_EQ(ShownElements(), c.shown);
        for (int i : c.shown) EXPECT_EQ(arc->PoolElement(i)->transform()->position(), points[static_cast<std::size_t>(i)]);
        // Clearing lets the next case start with an empty pool and without the creature that is
        // about to be destroyed.
        arc->ClearCache();
        engine::Object::Destroy(creature);
    }
}

TEST_F(ChoosingTargetTest, TheCurveRisesWithTheChordAndEndsShortOfTheCreatureTowardsTheCaster) {
    GameObject* creature = GameObject::Create("Creature");
    // The creature is 5 away, so the arc is 4.8 long: 4.8 x 3/5 = 2.88 and 4.8 x 4/5 = 3.84.
    creature->transform()->SetPosition({3, 0, 4});
    arc->SetTarget(creature->transform());
    // Switched on beforehand, so that finding it inactive later proves the arc hid it.
    marker->gameObject()->SetActive(true);
    RunFrames(1);
    const Vector3 end = arc->Positions().back();
    EXPECT_NEAR(end.x, 2.88f, 1e-5f);
    EXPECT_NEAR(end.z, 3.84f, 1e-5f);
    // The creature carries its own marker: the arc's is hidden, though it still moves to the end.
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->position(), end);
    // Control point at |chord| x K + 0.1 high: B(t).y = 2t(1-t) x that height.
    const float height = (end - Vector3::zero).magnitude() * arc->K + ChoosingTarget::CURVE_MIN_HEIGHT;
    const float t = 1.0f / ((end - Vector3::zero).magnitude() / ChoosingTarget::POINT_SPACING);
    EXPECT_NEAR(arc->Positions()[1].y, 2 * t * (1 - t) * height, 1e-5f);
}

TEST_F(ChoosingTargetTest, TheRayEndsOnTheGroundPlaneAndNeverOnAnEarlierFramesHit) {
    AimAtScreenCentre();
    GameObject* ground = Box("Ground", {0, 0, 10}, {40, 40, 0.2f}, 10);
    GameObject* rock = Box("Rock", {0, 0, 6}, {1, 1, 1}, 10);
    Box("Wall", {0, 0, 3}, {1, 1, 1}, 0);  // not on the ground's layer: the ray passes it
    ui_fixtures::SetField(*arc, "_planeCollider", ground->GetComponent<engine::BoxCollider>());

    RunFrames(1);
    // The near face of the ground is at 10 - 0.1 = 9.9. The rock is closer on the same layer, yet
    // the hit on the plane collider wins.
    EXPECT_NEAR(arc->Positions().back().z, 9.9f, 1e-4f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->position(), arc->Positions().back());

    // The plane out of reach: the rock is this cast's only hit, though the buffer still
    // holds the plane's entry from the frame before.
    ground->SetActive(false);
    RunFrames(1);
    EXPECT_NEAR(arc->Positions().back().z, 5.5f, 1e-4f);

    // Nothing hit: the arc keeps its shape.
    rock->SetActive(false);
    // A copy, so the next frame cannot alter the points it is compared with.
    const std::vector<Vector3> before = arc->Positions();
    RunFrames(1);
    EXPECT_EQ(arc->Positions(), before);
}

TEST_F(ChoosingTargetTest, FramesReuseThePoolAndThePointsAndOnlyALongerCurveAddsElements) {
    GameObject* creature = GameObject::Create("Creature");
    arc->SetTarget(creature->transform());
    creature->transform()->SetPosition({4, 0, 0});
    RunFrames(1);
    const int pool = arc->PoolSize();
    std::vector<GameObject*> elements;
    for (int i = 0; i < pool; ++i) elements.push_back(arc->PoolElement(i));
    const std::size_t capacity = arc->Positions().capacity();

    // The pointer wanders over shorter and equal curves for a second.
    for (int frame = 0; frame < 60; ++frame) {
        // The farthest spot is (4, 0, 1), giving a chord of about 3.92 or 9.8 steps. That needs
        // the same 11 points as the first curve's 3.8 or 9.5 steps, so nothing has to grow.
        creature->transform()->SetPosition({1.0f + static_cast<float>(frame % 4), 0, static_cast<float>(frame % 3) * 0.5f});
        RunFrames(1);
        ASSERT_EQ(arc->PoolSize(), pool);
        for (int i = 0; i < pool; ++i) ASSERT_EQ(arc->PoolElement(i), elements[static_cast<std::size_t>(i)]);
        ASSERT_EQ(arc->Positions().capacity(), capacity);
    }

    creature->transform()->SetPosition({8, 0, 0});
    RunFrames(1);
    EXPECT_GT(arc->PoolSize(), pool);
    EXPECT_EQ(arc->PoolElement(0), elements[0]);

    arc->ClearCache();
    EXPECT_EQ(arc->PoolSize(), 0);
    EXPECT_EQ(arc->Target(), nullptr);
    EXPECT_TRUE(arc->Positions().empty());
    // The pooled objects are destroyed and not just forgotten: a Ref to the old element resolves
    // to null.
    EXPECT_EQ(engine::Ref<GameObject>(elements[0]).Get(), nullptr);
}

TEST_F(ChoosingTargetTest, AnEndFarBeyondTheFieldGivesABoundedCurve) {
    GameObject* creature = GameObject::Create("Creature");
    arc->SetTarget(creature->transform());
    // 1e9 divided by a spacing of 0.4 exceeds a 32-bit int and infinity has no integer value, so
    // the point count has to be limited before it is used as a size.
    for (float far : {1e9f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(far);
        creature->transform()->SetPosition({far, 0, 0});
        RunFrames(1);
        EXPECT_LE(static_cast<int>(arc->Positions().size()), ChoosingTarget::MAX_POINTS + 1);
        EXPECT_GE(arc->Positions().size(), 2u);
    }
}

}  // namespace
