/*
 * Tolerant comparisons for vectors and rotations that return a gtest result, so a failing
 * EXPECT_TRUE prints the values involved; the rotation check is built on the vector one.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::testing {

// The tolerance bounds the straight-line distance between the points, not the difference per
// component. A NaN distance fails the comparison and is reported as a failure.
inline ::testing::AssertionResult Near(const Vector3& expected, const Vector3& actual,
                                       float tolerance = 1e-4f) {
    if (Vector3::Distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

// Same rotation: compares what they do to the basis, so q and -q are equal.
inline ::testing::AssertionResult SameRotation(const Quaternion& expected, const Quaternion& actual,
                                               float tolerance = 1e-4f) {
    // Two rotations that agree on three independent axes agree on every vector.
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        auto r = Near(expected * axis, actual * axis, tolerance);
        if (!r) return r << " (rotating axis " << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
