/*
 * Verifies 4x4 transforms by what they do to known points: placement, inversion, perspective and
 * orthographic projection, look-at and element access. Matrices act on column vectors, so in a
 * product the rightmost factor applies first. The projection tests feed in points on the edges of
 * the view volume, whose clip coordinates are known to be -1 or 1.
 */
#include <gtest/gtest.h>

#include "engine/math/MathAssertions.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

using engine::testing::Near;

// The checks are non-fatal, so one run lists all the entries that differ.
void ExpectMatrixNear(const Matrix4x4& expected, const Matrix4x4& actual, float tolerance = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected(r, c), actual(r, c), tolerance) << "at " << r << ", " << c;
}

TEST(MatrixTest, TrsScalesThenRotatesThenMoves) {
    // Forward (0, 0, 1) is scaled to length 2, turned by the yaw to (2, 0, 0) and moved to (12, 0,
    // 0). Moving before turning would swing the offset around as well.
    const Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    EXPECT_TRUE(Near({12, 0, 0}, m.MultiplyPoint3x4(Vector3::forward)));
    EXPECT_TRUE(Near({12, 0, 0}, m.MultiplyPoint(Vector3::forward)));
    // A vector is a direction, so the offset of 10 is left out.
    EXPECT_TRUE(Near({2, 0, 0}, m.MultiplyVector(Vector3::forward)));
    ExpectMatrixNear(m, Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                            Matrix4x4::Scale({2, 2, 2}));
}

TEST(MatrixTest, InverseUndoesTheTransform) {
    // Besides plain placements the table holds a mirroring scale and two projections, where an
    // inverse that assumes a rigid transform would fail.
    const Matrix4x4 cases[] = {
        Matrix4x4::identity,
        Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 40, 50), {1, 2, 0.5f}),
        Matrix4x4::TRS({-5, 0, 9}, Quaternion::Euler(0, 180, 0), {-1, 1, 1}),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 100.0f),
    };
    for (const auto& m : cases) {
        ExpectMatrixNear(Matrix4x4::identity, m * m.inverse(), 1e-3f);
        ExpectMatrixNear(Matrix4x4::identity, m.inverse() * m, 1e-3f);
    }
    // Flattening y to 0 cannot be undone, and the inverse of such a matrix is reported as the zero
    // matrix.
    EXPECT_EQ(Matrix4x4::zero, Matrix4x4::Scale({1, 0, 1}).inverse());
    EXPECT_NEAR(-6.0f, Matrix4x4::Scale({2, -3, 1}).determinant(), 1e-6f);
}

TEST(MatrixTest, PerspectiveMapsTheFrustumToClipSpace) {
    const float nearPlane = 1.0f;
    const float farPlane = 100.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, nearPlane, farPlane);
    // View space looks down -z; the top edge of a 90 degree view is at y = distance.
    EXPECT_TRUE(Near({0, 0, -1}, p.MultiplyPoint({0, 0, -nearPlane})));
    EXPECT_TRUE(Near({0, 0, 1}, p.MultiplyPoint({0, 0, -farPlane}), 1e-3f));
    // At depth 10 the 90 degree view is 10 high from the centre and, with an aspect of 2, 20 wide,
    // so (20, 10) lands on the corner (1, 1). Depth does not depend on x and y, so z is taken from
    // the point on the axis.
    EXPECT_TRUE(Near({1, 1, p.MultiplyPoint({0, 0, -10}).z}, p.MultiplyPoint({20, 10, -10})));
}

TEST(MatrixTest, OrthoMapsTheBoxToClipSpace) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    EXPECT_TRUE(Near({-1, -1, -1}, o.MultiplyPoint({-4, -3, -1})));
    EXPECT_TRUE(Near({1, 1, 1}, o.MultiplyPoint({4, 3, -11})));
    // x = 2 is halfway from the centre to the edge at 4, and depth 6 is midway between 1 and 11.
    // Orthographic depth is linear, so that midpoint maps to 0.
    EXPECT_TRUE(Near({0.5f, 0, 0}, o.MultiplyPoint({2, 0, -6})));
}

TEST(MatrixTest, LookAtPlacesAnObjectFacingTheTarget) {
    // The result places the object in the world and is not a view matrix: one step forward from z
    // = -10 leads to -9, nearer the target.
    const Matrix4x4 m = Matrix4x4::LookAt({0, 0, -10}, {0, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near({0, 0, -9}, m.MultiplyPoint3x4(Vector3::forward)));
    const Matrix4x4 side = Matrix4x4::LookAt({5, 0, 0}, {0, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near(Vector3::left, side.MultiplyVector(Vector3::forward)));
}

TEST(MatrixTest, RowsColumnsAndTranspose) {
    Matrix4x4 m = Matrix4x4::identity;
    m.SetRow(0, {1, 2, 3, 4});
    EXPECT_EQ(2.0f, m(0, 1));
    // Rows and columns meet in one element: the 2 stored in row 0 comes back as the first entry of
    // column 1.
    EXPECT_EQ(Vector4(2, 1, 0, 0), m.GetColumn(1));
    EXPECT_EQ(Vector4(1, 2, 3, 4), m.transpose().GetColumn(0));
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_FALSE(m.isIdentity());
    // The first row gives 1 + 2 + 3 + 4 = 10; the others are still identity rows and give 1.
    const Vector4 v = m * Vector4(1, 1, 1, 1);
    EXPECT_EQ(Vector4(10, 1, 1, 1), v);
}

}  // namespace
}  // namespace engine
