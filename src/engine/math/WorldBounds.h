#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

// The world-space box around a local box carried by a transform matrix.
struct WorldBounds {
    static Bounds Of(const Bounds& local, const Matrix4x4& localToWorld) {
        // The centre moves with the matrix; each world half-extent sums the absolute
        // contributions of the three local half-extents.
        const Vector3 center = localToWorld.MultiplyPoint3x4(local.center);
        Vector3 extents;
        for (int row = 0; row < 3; ++row) {
            extents[row] = Mathf::Abs(localToWorld(row, 0)) * Mathf::Abs(local.extents.x) +
                           Mathf::Abs(localToWorld(row, 1)) * Mathf::Abs(local.extents.y) +
                           Mathf::Abs(localToWorld(row, 2)) * Mathf::Abs(local.extents.z);
        }
        Bounds world;
        world.center = center;
        world.extents = extents;
        return world;
    }
};

}  // namespace engine
