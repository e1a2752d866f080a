/*
 * Builds triangle meshes from stacks of rings and manages how their vertices are shared among
 * bones. An ellipsoid is expressed as a lathe, and addLathe makes the vertices, joins neighbouring
 * rings with triangles, smooths the normals and only then appends the result to a material's
 * primitive. Smoothing therefore stays within one shape, even where shapes in the same primitive
 * touch.
 */
#include "Mesh.h"

#include <algorithm>

namespace humanoids {

Weights Weights::only(int bone) {
    Weights w;
    w.joints[0] = static_cast<std::uint16_t>(bone);
    w.shares[0] = 1;
    return w;
}

Weights Weights::mix(int a, int b, float toB) {
    Weights w = only(a);
    return w.lean(b, toB);
}

Weights& Weights::lean(int bone, float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    // Scaling the old shares makes room for the new one and keeps the sum at 1: a lone 1 leaning
    // by 0.3 becomes 0.7 and 0.3. The weights must already sum to 1, as those from only() do.
    for (float& s : shares) s *= 1 - share;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (shares[i] == 0 || joints[i] == bone) {
            joints[i] = static_cast<std::uint16_t>(bone);
            shares[i] += share;
            return *this;
        }
    }
    // All four slots are taken by other bones: the smallest gives way.
    auto smallest = std::min_element(shares.begin(), shares.end()) - shares.begin();
    // The dropped share goes to the first slot to keep the sum. Shares 0.4, 0.3, 0.2, 0.1 leaning
    // by 0.5 halve first, then 0.05 is dropped, leaving 0.25, 0.15, 0.1, 0.5.
    float lost = shares[smallest];
    joints[smallest] = static_cast<std::uint16_t>(bone);
    shares[smallest] = share;
    shares[0] += lost;
    return *this;
}

// Adding a new material can move the stored primitives, so an earlier returned reference must not
// be kept across such a call.
Primitive& Mesh::part(const std::string& material) {
    for (Primitive& p : m_parts)
        if (p.material == material) return p;
    m_parts.push_back({material, {}, {}});
    return m_parts.back();
}

std::size_t Mesh::triangleCount() const {
    std::size_t count = 0;
    for (const Primitive& p : m_parts) count += p.indices.size() / 3;
    return count;
}

namespace {

// A negative base with a fractional exponent gives NaN, so the power is taken of the magnitude and
// the sign put back.
float signedPower(float value, float exponent) {
    float magnitude = std::pow(std::abs(value), exponent);
    return value < 0 ? -magnitude : magnitude;
}

bool isPole(const Ring& ring) { return ring.rx == 0 && ring.rz == 0; }

// Smooth normals from the faces; the seam column and the poles share theirs.
void computeNormals(std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, int columns) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // The cross product is left unnormalised: its length grows with the triangle's area, so
        // larger faces count for more.
        Vec3 face = cross(b.position - a.position, c.position - a.position);
        a.normal = a.normal + face;
        b.normal = b.normal + face;
        c.normal = c.normal + face;
    }
    // The first and last columns share positions but not texture columns, and each has met the
    // faces on one side only. Summing them hides the seam.
    for (std::size_t start = 0; start < vertices.size(); start += static_cast<std::size_t>(columns)) {
        Vertex& first = vertices[start];
        Vertex& last = vertices[start + static_cast<std::size_t>(columns) - 1];
        first.normal = last.normal = first.normal + last.normal;
    }
    for (Vertex& v : vertices) v.normal = normalized(v.normal);
}

// A pole is a row of vertices at one point, each having met few faces; one common normal keeps the
// tip smooth.
void mergePoleNormals(std::vector<Vertex>& vertices, const std::vector<Ring>& rings, int columns) {
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (!isPole(rings[r])) continue;
        auto begin = vertices.begin() + static_cast<long>(r * static_cast<std::size_t>(columns));
        Vec3 sum{};
        for (auto it = begin; it != begin + columns; ++it) sum = sum + it->normal;
        for (auto it = begin; it != begin + columns; ++it) it->normal = normalized(sum);
    }
}

} // namespace

void addLathe(Primitive& part, const Lathe& lathe) {
    Vec3 axis = normalized(lathe.axis);
    // Removes the part of `side` that runs along the axis, so the two must not be parallel.
    Vec3 u = normalized(lathe.side - axis * dot(lathe.side, axis));
    Vec3 v = cross(axis, u);
    // One extra column repeats the first position with texture column 1 instead of 0.
    const int columns = lathe.segments + 1;
    // Squareness 2 gives exponent 1, a plain ellipse. Squareness 4 gives 0.5, which lifts 0.707 at
    // 45 degrees to 0.841 and pushes the corners out.
    const float exponent = 2.0f / lathe.squareness;

    std::vector<Vertex> vertices;
    for (const Ring& ring : lathe.rings) {
        Vec3 centre = lathe.origin + axis * ring.along + ring.shift;
        for (int j = 0; j < columns; ++j) {
            float angle = lathe.startAngle + 2 * kPi * static_cast<float>(j) / static_cast<float>(lathe.segments);
            Vec3 offset = u * (signedPower(std::cos(angle), exponent) * ring.rx) +
                          v * (signedPower(std::sin(angle), exponent) * ring.rz);
            Vertex vertex;
            vertex.position = centre + offset;
            vertex.u = static_cast<float>(j) / static_cast<float>(lathe.segments);
            vertex.v = ring.v;
            vertex.skin = lathe.skinAt ? lathe.skinAt(vertex.position) : ring.skin;
            vertices.push_back(vertex);
        }
    }

    std::vector<std::uint32_t> indices;
    for (std::size_t r = 0; r + 1 < lathe.rings.size(); ++r) {
        bool startPole = isPole(lathe.rings[r]);
        bool endPole = isPole(lathe.rings[r + 1]);
        for (int j = 0; j < lathe.segments; ++j) {
            auto a = static_cast<std::uint32_t>(r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(j));
            auto b = a + static_cast<std::uint32_t>(columns);
            // At a pole the quad's edge shrinks to a point, so the triangle that would have no
            // area is left out.
            if (!endPole) indices.insert(indices.end(), {a, b + 1, b});
            if (!startPole) indices.insert(indices.end(), {a, a + 1, b + 1});
        }
    }
    computeNormals(vertices, indices, columns);
    mergePoleNormals(vertices, lathe.rings, columns);

    // Indices so far count from this shape's first vertex; with 40 vertices already in the part, 3
    // becomes 43.
    auto base = static_cast<std::uint32_t>(part.vertices.size());
    part.vertices.insert(part.vertices.end(), vertices.begin(), vertices.end());
    for (std::uint32_t index : indices) part.indices.push_back(base + index);
}

void addEllipsoid(Primitive& part, Vec3 centre, Vec3 radii, int bone, int segments, int rings) {
    Lathe lathe;
    lathe.origin = centre + Vec3{0, radii.y, 0};
    lathe.segments = segments;
    for (int i = 0; i <= rings; ++i) {
        float polar = kPi * static_cast<float>(i) / static_cast<float>(rings);
        float along = radii.y * (1 - std::cos(polar));
        // The end rings are set to exactly 0 because the sine of a rounded pi is not, and isPole
        // tests for exact zero.
        float scale = i == 0 || i == rings ? 0.0f : std::sin(polar);
        lathe.rings.push_back({along, radii.x * scale, radii.z * scale, Weights::only(bone), {}, 0});
    }
    addLathe(part, lathe);
}

} // namespace humanoids
