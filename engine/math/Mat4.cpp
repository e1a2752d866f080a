/*
 * Builds, combines, applies and inverts column-major matrices. The builders fill columns or single
 * elements, and the products rely on column vectors, so the rightmost factor acts first. The
 * determinant and the inverse share one set of 2x2 minors, and the column and row accessors check
 * their index before touching the array.
 */
#include "engine/math/Mat4.h"

namespace engine {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 result;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b: k steps across a in strides of 4 and down b in strides
            // of 1.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            result.m[col * 4 + row] = sum;
        }
    }
    return result;
}

Vec4 operator*(const Mat4& a, const Vec4& v) {
    Vec4 result;
    for (int row = 0; row < 4; ++row) {
        result[row] = a.m[row] * v.x + a.m[4 + row] * v.y + a.m[8 + row] * v.z + a.m[12 + row] * v.w;
    }
    return result;
}

Mat4 Mat4::translate(const Vec3& offset) {
    Mat4 result = identity();
    // The offset is multiplied by the vector's w, so it moves points (w = 1) and leaves directions
    // (w = 0) alone.
    result.setColumn(3, Vec4(offset, 1.0f));
    return result;
}

// Each column is where one axis lands, which holds only for a unit quaternion. A quarter turn
// about z has zz = wz = 0.5 and the rest 0, so column 0 becomes (0, 1, 0): x turns onto y.
Mat4 Mat4::rotate(const Quat& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 result;
    result.setColumn(0, Vec4(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f));
    result.setColumn(1, Vec4(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f));
    result.setColumn(2, Vec4(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f));
    result.setColumn(3, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    return result;
}

Mat4 Mat4::scale(const Vec3& factors) {
    Mat4 result;
    result.m[0] = factors.x;
    result.m[5] = factors.y;
    result.m[10] = factors.z;
    result.m[15] = 1.0f;
    return result;
}

Mat4 Mat4::trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 result = rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns of the rotation equals multiplying by the scale matrix on the
        // right, without a full matrix product. The bottom row is already zero there and needs no
        // scaling.
        result.m[row] *= scale.x;
        result.m[4 + row] *= scale.y;
        result.m[8 + row] *= scale.z;
    }
    result.setColumn(3, Vec4(position, 1.0f));
    return result;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    // Half the field of view sets the focal length: 90 degrees gives 1 / tan(45) = 1, so a point
    // at height y = z lands on the top edge.
    float focal = 1.0f / std::tan(fovYDegrees * math::kDeg2Rad * 0.5f);
    Mat4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // Depth: z = nearClip gives -1, z = farClip gives +1 after dividing by w = z.
    result(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    // With near 1 and far 3 the two depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1. Equal clip distances would divide by zero.
    result(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    // Copies view z into w, which is positive ahead of the camera because view space looks down
    // +Z.
    result(3, 2) = 1.0f;
    return result;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearClip, float farClip) {
    Mat4 result = identity();
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    // Depth stays linear here, as w remains 1. With near 1 and far 3 the scale is 1 and the offset
    // -2, taking z = 1 to -1 and z = 3 to 1.
    result(2, 2) = 2.0f / (farClip - nearClip);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return result;
}

Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    // The inverse of the camera's own placement: undo its position, then its rotation.
    return rotate(Quat::lookRotation(target - eye, up).inverse()) * translate(-eye);
}

Vec3 Mat4::multiplyPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4(p, 1.0f);
    // Needs a non-zero w. Under a perspective matrix w is the view depth, so points in the
    // camera's own plane have no finite result.
    return Vec3(r.x / r.w, r.y / r.w, r.z / r.w);
}

// Matches multiplyPoint only when the bottom row is (0, 0, 0, 1), as trs() leaves it; a
// perspective matrix needs the divide.
Vec3 Mat4::multiplyPoint3x4(const Vec3& p) const {
    return Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

Vec3 Mat4::multiplyVector(const Vec3& v) const {
    return Vec3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

namespace {

// The 2x2 minors shared by the determinant and the inverse (Laplace expansion on the
// top two rows against the bottom two).
struct Minors {
    // s comes from rows 0 and 1, c from rows 2 and 3. Both run through the column pairs 01, 02,
    // 03, 12, 13, 23, and the formulas below depend on that order.
    float s[6];
    float c[6];
};

Minors minorsOf(const Mat4& a) {
    Minors r;
    r.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    r.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    r.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    r.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    r.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    r.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    r.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    r.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    r.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    r.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    r.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    r.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    return r;
}

float determinantOf(const Minors& n) {
    const float* s = n.s;
    const float* c = n.c;
    // Each s is paired with the c of the two columns it leaves out, so the indices add up to 5:
    // s[0] uses columns 0 and 1, c[5] columns 2 and 3.
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
}

} // namespace

float Mat4::determinant() const { return determinantOf(minorsOf(*this)); }

Mat4 Mat4::inverse() const {
    const Mat4& a = *this;
    Minors n = minorsOf(a);
    float det = determinantOf(n);
    // Only an exact zero counts as singular; a tiny determinant still goes on to the division.
    if (det == 0.0f) return Mat4();
    const float* s = n.s;
    const float* c = n.c;
    float k = 1.0f / det;

    // The transposed cofactors over the determinant. Columns 0 and 1 of the result are built from
    // c, columns 2 and 3 from s, and the signs alternate like a chessboard.
    Mat4 b;
    b(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    b(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    b(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    b(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    b(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    b(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    b(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    b(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    b(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    b(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    b(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    b(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    b(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    b(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    b(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    b(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return b;
}

Mat4 Mat4::transpose() const {
    Mat4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) result.m[row * 4 + col] = m[col * 4 + row];
    }
    return result;
}

Vec4 Mat4::getColumn(int col) const {
    // The 0 is just a valid row, so that only the column is really checked; getRow does the
    // reverse.
    checkIndex(0, col);
    return Vec4(m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]);
}

void Mat4::setColumn(int col, const Vec4& v) {
    checkIndex(0, col);
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

Vec4 Mat4::getRow(int row) const {
    checkIndex(row, 0);
    // Elements of one row lie 4 apart in column-major storage.
    return Vec4(m[row], m[4 + row], m[8 + row], m[12 + row]);
}

} // namespace engine
