#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/MathAssertions.h"
#include "engine/math/SpatialTest.h"

namespace engine {
namespace {

using engine::testing::Near;

class TransformScaleTest : public engine::testing::SpatialTest {
protected:
    // Turned a quarter about z and stretched along its own x: its x axis points along world y,
    // two units long.
    Transform* StretchedParent() {
        return Make("parent", Vector3::zero, Quaternion::Euler(0, 0, 90), {2, 1, 1})->transform();
    }
};

TEST_F(TransformScaleTest, LossyScaleIsReadInTheWorldRotation) {
    Transform* parent = StretchedParent();
    const struct {
        const char* name;
        Quaternion localRotation;
        Vector3 lossyScale;
    } cases[] = {
        // Unturned: its x is the parent's x, stretched by 2.
        {"child aligned with the parent", Quaternion::identity, {2, 1, 1}},
        // Turned back to the world's axes: a quarter turn back about z takes its y onto the
        // parent's x, so its y is the stretched one.
        {"child aligned with the world", Quaternion::Euler(0, 0, -90), {1, 2, 1}},
    };
    for (const auto& c : cases) {
        Transform* child = Make(c.name)->transform();
        child->SetParent(parent, false);
        child->SetLocalRotation(c.localRotation);
        EXPECT_TRUE(Near(c.lossyScale, child->lossyScale(), 1e-5f)) << c.name;
    }
}

TEST_F(TransformScaleTest, ReparentingKeepsTheWorldShapeUnderATurnedStretchedParent) {
    Transform* parent = StretchedParent();
    Transform* child = Make("child", {3, 4, 5})->transform();

    child->SetParent(parent, true);
    // The child now sits turned back a quarter about z, so its local y lies along the parent's
    // stretched x: halving y (not x) keeps it a unit cube.
    EXPECT_TRUE(Near({1, 0.5f, 1}, child->localScale(), 1e-5f));
    EXPECT_TRUE(Near(Vector3::one, child->lossyScale(), 1e-5f));
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward})
        EXPECT_NEAR(1.0f, child->TransformVector(axis).magnitude(), 1e-5f);
    EXPECT_TRUE(Near({3, 4, 5}, child->position(), 1e-4f));

    child->SetParent(nullptr, true);
    EXPECT_TRUE(Near(Vector3::one, child->localScale(), 1e-5f));
}

}  // namespace
}  // namespace engine
