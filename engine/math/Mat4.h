#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

// 4x4 matrix, column-major: m[col * 4 + row]. Matrices act on column vectors (M * v), so
// A * B applies B first. Default-constructed it is all zeros; use identity() for "no change".
//
// View space is left-handed like the world: the camera sits at the origin looking down +Z with
// +Y up. perspective() and ortho() map it to OpenGL clip space, where depth runs from -1 at the
// near plane to +1 at the far plane.
struct Mat4 {
    float m[16] = {};

    constexpr float& operator()(int row, int col) {
        checkIndex(row, col);
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        checkIndex(row, col);
        return m[col * 4 + row];
    }

    // Exact, element by element.
    friend constexpr bool operator==(const Mat4&, const Mat4&) = default;

    static constexpr Mat4 identity();
    static Mat4 translate(const Vec3& offset);
    static Mat4 rotate(const Quat& rotation);
    static Mat4 scale(const Vec3& factors);
    // Scales, then rotates, then translates: translate(pos) * rotate(rot) * scale(s).
    static Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // fovYDegrees is the full vertical field of view; aspect is width / height.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 ortho(float left, float right, float bottom, float top, float nearClip, float farClip);
    // World to view for a camera at eye looking at target (see Quat::lookRotation for the
    // degenerate cases).
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3::up());

    // Full transform of a point, divided by the resulting w (for projections).
    Vec3 multiplyPoint(const Vec3& p) const;
    // Faster point transform for affine matrices: ignores the bottom row.
    Vec3 multiplyPoint3x4(const Vec3& p) const;
    // Direction transform: the upper 3x3 only, no translation.
    Vec3 multiplyVector(const Vec3& v) const;

    float determinant() const;
    // The general inverse; the zero matrix when this one is singular.
    Mat4 inverse() const;
    Mat4 transpose() const;

    Vec4 getColumn(int col) const;
    void setColumn(int col, const Vec4& v);
    Vec4 getRow(int row) const;

private:
    static constexpr void checkIndex(int row, int col) {
        if (row < 0 || row > 3) math::detail::throwIndexOutOfRange("Mat4 row", row, 4);
        if (col < 0 || col > 3) math::detail::throwIndexOutOfRange("Mat4 column", col, 4);
    }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, const Vec4& v);

constexpr Mat4 Mat4::identity() {
    Mat4 result;
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}

} // namespace engine
