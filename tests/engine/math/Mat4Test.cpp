/*
 * Checks 4x4 matrices: storage order, inverse, composition and the camera matrices. Vectors are
 * columns, so in a product the right-hand matrix acts first, and element access is by row, then
 * column. Two helpers support the inverse tests: one compares a matrix with the identity, the
 * other builds a matrix with no special structure. The camera tests fix the convention that views
 * look along +Z and that depth runs from -1 to 1.
 */
#include "MathExpect.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

testing::AssertionResult nearIdentity(const Mat4& m, float tolerance = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float expected = row == col ? 1.0f : 0.0f;
            // The first element out of tolerance ends the comparison, and its row and column go
            // into the failure message.
            if (std::fabs(m(row, col) - expected) > tolerance)
                return testing::AssertionFailure() << "element (" << row << ", " << col << ") is " << m(row, col);
        }
    }
    return testing::AssertionSuccess();
}

// The values fill storage order, so the first four form column 0, not row 0. The bottom row comes
// out as (3, 2, -2, 6), which forces the inverse to work for matrices that are not plain
// transforms.
Mat4 general() {
    Mat4 m;
    const float values[16] = {2, 0, 1, 3, -1, 4, 0, 2, 0, 1, 5, -2, 1, -3, 2, 6};
    for (int i = 0; i < 16; ++i) m.m[i] = values[i];
    return m;
}

} // namespace

TEST(MathMat4, elementsAreStoredColumnMajor) {
    Mat4 m = Mat4::translate(Vec3(1.0f, 2.0f, 3.0f));
    // Index 12 is row 0 of column 3, since each column takes four consecutive floats: 3 * 4 + 0.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m(1, 3), 2.0f);
    EXPECT_EQ(m.getColumn(3), Vec4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(m.getRow(2), Vec4(0.0f, 0.0f, 1.0f, 3.0f));
    m.setColumn(0, Vec4(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_EQ(m(2, 0), 7.0f);
    EXPECT_EQ(m.transpose()(0, 2), 7.0f);
    EXPECT_EQ(m.transpose().transpose(), m);
    // Bad indices throw, below zero as well as past the end.
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m.getColumn(-1), std::out_of_range);
}

TEST(MathMat4, inverseTimesMatrixIsIdentity) {
    const std::vector<Mat4> matrices = {
        Mat4::identity(),
        Mat4::trs(Vec3(1.0f, -2.0f, 3.0f), Quat::euler(30.0f, 45.0f, 60.0f), Vec3(2.0f, 0.5f, 3.0f)),
        Mat4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Mat4::ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 50.0f),
        Mat4::lookAt(Vec3(3.0f, 4.0f, -5.0f), Vec3::zero()),
        general(),
    };
    for (size_t i = 0; i < matrices.size(); ++i) {
        // Both orders are tried, with a wider tolerance than the default for the rounding of
        // inverse and product together.
        EXPECT_TRUE(nearIdentity(matrices[i].inverse() * matrices[i], 1e-4f)) << "matrix " << i;
        EXPECT_TRUE(nearIdentity(matrices[i] * matrices[i].inverse(), 1e-4f)) << "matrix " << i;
    }
    EXPECT_FLOAT_EQ(general().determinant(), general().transpose().determinant());
    // The determinant of a scale is the product of its factors: 2 * 3 * 4.
    EXPECT_FLOAT_EQ(Mat4::scale(Vec3(2.0f, 3.0f, 4.0f)).determinant(), 24.0f);
}

TEST(MathMat4, inverseOfASingularMatrixIsZero) {
    Mat4 flat = Mat4::scale(Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(flat.determinant(), 0.0f);
    // A matrix that flattens space gives a default Mat4 rather than an exception, so callers that
    // need a real inverse have to check the determinant.
    EXPECT_EQ(flat.inverse(), Mat4());
}

TEST(MathMat4, trsScalesThenRotatesThenTranslates) {
    Mat4 m = Mat4::trs(Vec3(1.0f, 2.0f, 3.0f), Quat::euler(0.0f, 90.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f));
    // (1,0,0) -> scaled (2,0,0) -> turned right-to-back (0,0,-2) -> moved (1,2,1).
    EXPECT_TRUE(near(m.multiplyPoint(Vec3::right()), Vec3(1.0f, 2.0f, 1.0f)));
    EXPECT_TRUE(near(m.multiplyPoint3x4(Vec3::right()), Vec3(1.0f, 2.0f, 1.0f)));
    // Directions are scaled and turned but not moved, so the translation (1, 2, 3) is missing
    // here.
    EXPECT_TRUE(near(m.multiplyVector(Vec3::right()), Vec3(0.0f, 0.0f, -2.0f)));

    Mat4 composed = Mat4::translate(Vec3(1.0f, 2.0f, 3.0f)) * Mat4::rotate(Quat::euler(0.0f, 90.0f, 0.0f)) *
                    Mat4::scale(Vec3(2.0f, 2.0f, 2.0f));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-6f) << i;
}

TEST(MathMat4, rotateMatchesRotatingByTheQuaternion) {
    Quat q = Quat::euler(20.0f, -70.0f, 130.0f);
    Vec3 v(1.0f, -2.0f, 0.5f);
    EXPECT_TRUE(near(Mat4::rotate(q).multiplyVector(v), q * v));
}

TEST(MathMat4, productAppliesTheRightHandSideFirst) {
    Mat4 a = Mat4::trs(Vec3(0.0f, 5.0f, 0.0f), Quat::euler(0.0f, 90.0f, 0.0f), Vec3::one());
    Mat4 b = Mat4::translate(Vec3(1.0f, 0.0f, 0.0f));
    Vec3 p(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(near((a * b).multiplyPoint(p), a.multiplyPoint(b.multiplyPoint(p))));
    // b moves the point to (1, 0, 1), then a turns it to (1, 0, -1) and lifts it by 5. The other
    // order would give (2, 5, 0).
    EXPECT_TRUE(near((a * b).multiplyPoint(p), Vec3(1.0f, 5.0f, -1.0f)));
    Vec4 h = a * Vec4(p, 1.0f);
    EXPECT_TRUE(near(Vec3(h.x, h.y, h.z), a.multiplyPoint(p)));
    // w stays 1 because the bottom row of a translate-rotate-scale matrix is (0, 0, 0, 1).
    EXPECT_EQ(h.w, 1.0f);
}

TEST(MathMat4, perspectiveMapsTheNearAndFarPlanesToDepthMinusOneAndOne) {
    float nearClip = 0.5f;
    float farClip = 100.0f;
    float aspect = 2.0f;
    Mat4 p = Mat4::perspective(90.0f, aspect, nearClip, farClip);
    // multiplyPoint divides by w, which the last row checked below sets to the point's z. Without
    // that division the depths would not land on -1 and 1.
    EXPECT_NEAR(p.multiplyPoint(Vec3(0.0f, 0.0f, nearClip)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint(Vec3(0.0f, 0.0f, farClip)).z, 1.0f, 1e-5f);
    // With a 90 degree field of view the top edge is as high as it is far; the sides reach aspect times that.
    Vec3 corner = p.multiplyPoint(Vec3(aspect * 10.0f, 10.0f, 10.0f));
    // The point (20, 10, 10) lies on the top right edge: y is 10 / 10 = 1, and x is 20 / (2 * 10)
    // = 1.
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    EXPECT_EQ(p.getRow(3), Vec4(0.0f, 0.0f, 1.0f, 0.0f));
}

TEST(MathMat4, orthoMapsTheBoxToTheClipCube) {
    Mat4 o = Mat4::ortho(-4.0f, 2.0f, -1.0f, 3.0f, 1.0f, 11.0f);
    EXPECT_TRUE(near(o.multiplyPoint(Vec3(-4.0f, -1.0f, 1.0f)), Vec3(-1.0f, -1.0f, -1.0f)));
    EXPECT_TRUE(near(o.multiplyPoint(Vec3(2.0f, 3.0f, 11.0f)), Vec3(1.0f, 1.0f, 1.0f)));
    // The middle of the box, (-4 + 2) / 2 = -1, (-1 + 3) / 2 = 1 and (1 + 11) / 2 = 6, lands on
    // the origin.
    EXPECT_TRUE(near(o.multiplyPoint(Vec3(-1.0f, 1.0f, 6.0f)), Vec3(0.0f, 0.0f, 0.0f)));
}

TEST(MathMat4, lookAtPutsTheTargetStraightAhead) {
    Mat4 view = Mat4::lookAt(Vec3(0.0f, 0.0f, -10.0f), Vec3::zero());
    // A target 10 units away lands at z = +10, so points in front of the camera have positive
    // depth.
    EXPECT_TRUE(near(view.multiplyPoint(Vec3::zero()), Vec3(0.0f, 0.0f, 10.0f)));

    // Looking down -X from (10, 0, 0): world +Z is to the camera's right, +Y stays up.
    Mat4 side = Mat4::lookAt(Vec3(10.0f, 0.0f, 0.0f), Vec3::zero(), Vec3::up());
    EXPECT_TRUE(near(side.multiplyPoint(Vec3::zero()), Vec3(0.0f, 0.0f, 10.0f)));
    EXPECT_TRUE(near(side.multiplyPoint(Vec3(10.0f, 1.0f, 0.0f)), Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(near(side.multiplyPoint(Vec3(10.0f, 0.0f, 1.0f)), Vec3(1.0f, 0.0f, 0.0f)));
}

} // namespace veradell::test
