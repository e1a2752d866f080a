#pragma once

#include "Vec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace humanoids {

// Up to four bones and their shares of a vertex; the shares sum to 1.
struct Weights {
    std::array<std::uint16_t, 4> joints{};
    std::array<float, 4> shares{};

    static Weights only(int bone);
    // `toB` of the vertex follows b, the rest a.
    static Weights mix(int a, int b, float toB);
    // Moves `share` of the vertex from what it has so far to `bone`.
    Weights& lean(int bone, float share);
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
    Weights skin;
};

// The triangles of one material, wound counter-clockwise seen from outside.
struct Primitive {
    std::string material;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

class Mesh {
public:
    // The primitive of this material, made on first use.
    Primitive& part(const std::string& material);
    const std::vector<Primitive>& parts() const { return m_parts; }
    std::size_t triangleCount() const;

private:
    std::vector<Primitive> m_parts;
};

// One cross-section of a lathe: `along` metres down its axis, half-widths
// `rx` (towards its side) and `rz`, moved by `shift`. A ring of zero size is
// a pole that closes the shape. `v` is the texture row of the ring.
struct Ring {
    float along = 0;
    float rx = 0, rz = 0;
    Weights skin;
    Vec3 shift{};
    float v = 0;
};

// A closed shape swept along an axis through its rings, which run in
// increasing `along`. `squareness` 2 makes round sections, higher values
// rounded boxes. The texture column goes once round, starting at
// `startAngle` from the side. `skinAt`, when set, weights each vertex by its
// position in place of the ring's weights.
struct Lathe {
    Vec3 origin;
    Vec3 axis{0, -1, 0};
    Vec3 side{1, 0, 0};
    int segments = 8;
    float startAngle = 0;
    float squareness = 2;
    std::vector<Ring> rings;
    std::function<Weights(Vec3)> skinAt;
};

void addLathe(Primitive& part, const Lathe& lathe);

// An ellipsoid around `centre` with half-sizes `radii` (x, y, z), on one bone.
void addEllipsoid(Primitive& part, Vec3 centre, Vec3 radii, int bone, int segments = 8, int rings = 6);

} // namespace humanoids
