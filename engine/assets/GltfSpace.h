#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstdint>

namespace engine::gltf {

// glTF is right-handed (y up, +z the model's front, -x its right); the engine
// is left-handed with +x right. Mirroring x turns one into the other and keeps
// the model's front at +z and its right on the right.

inline Vec3 mirrorPoint(Vec3 p) { return {-p.x, p.y, p.z}; }

// The same turn seen in the mirror.
inline Quat mirrorRotation(Quat q) { return {q.x, -q.y, -q.z, q.w}; }

// X * m * X, with X the x mirror.
inline Mat4 mirrorMatrix(const Mat4& m) {
    Mat4 result = m;
    for (int i = 1; i < 4; ++i) {
        result(0, i) = -result(0, i);
        result(i, 0) = -result(i, 0);
    }
    return result;
}

// Counter-clockwise fronts become clockwise ones: swap a triangle's last two corners.
inline void flipWinding(std::uint32_t* triangle) {
    std::uint32_t second = triangle[1];
    triangle[1] = triangle[2];
    triangle[2] = second;
}

} // namespace engine::gltf
