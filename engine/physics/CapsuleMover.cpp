#include "engine/physics/CapsuleMover.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/PhysicsScene.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

constexpr int kIterations = 4;
constexpr float kSmall = 1e-5f;
// Surfaces met at a shallower angle keep a thinner skin, so grazing a wall never stalls.
constexpr float kMinApproach = 0.25f;
// Shallower overlaps are left alone, so resting contacts do not jitter.
constexpr float kRecoverTolerance = 0.001f;
// Rounding allowed on the step offset.
constexpr float kStepTolerance = 0.001f;
// Normals closer than this belong to one face.
constexpr float kSameFace = 0.999f;

} // namespace

CapsuleMover::CapsuleMover(PhysicsScene& scene, CharacterCapsule& capsule, bool grounded)
    : m_scene(scene), m_capsule(capsule), m_grounded(grounded),
      m_minWalkableY(std::cos(std::clamp(capsule.slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad)) {
    m_filter.matrixLayer = capsule.object().layer();
    m_filter.ignore = scene.capsuleObject(capsule);
    m_filter.ignoreHierarchy = &capsule.object();
}

CapsuleMove CapsuleMover::slide(Vec3 centre, Vec3 displacement) const {
    const Vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float vertical = displacement.y;
    const bool walking = m_grounded && horizontal.sqrLength() > kSmall * kSmall && vertical <= 0.0f;
    const float lift = walking ? std::max(m_capsule.stepOffset, 0.0f) : 0.0f;
    Attempt result = attempt(centre, horizontal, vertical, lift);
    const bool climbedSteep =
        result.steepLanding && !result.result.onWalkable && result.result.centre.y > centre.y + 1e-4f;
    if (lift > 0.0f && (result.tooHigh || climbedSteep)) result = attempt(centre, horizontal, vertical, 0.0f);
    return result.result;
}

CapsuleMover::Attempt CapsuleMover::attempt(Vec3 start, Vec3 horizontal, float vertical, float lift) const {
    Attempt out;
    CollisionFlags& flags = out.result.flags;
    Vec3 p = start;

    float lifted = 0.0f;
    const float up = lift + std::max(vertical, 0.0f);
    if (up > kSmall) {
        Sweep s = sweep(p, Vec3::up(), up);
        p.y += s.travel;
        lifted = std::min(s.travel, lift);
        if (s.hit && lift == 0.0f) flags |= classify(*s.hit, p);
    }

    Vec3 remaining = horizontal;
    const Vec3 wanted = horizontal.normalized();
    const float beforeAlong = p.y;
    for (int i = 0; i < kIterations && remaining.sqrLength() > kSmall * kSmall; ++i) {
        const float length = remaining.length();
        const Vec3 direction = remaining / length;
        Sweep s = sweep(p, direction, length);
        p += direction * s.travel;
        if (!s.hit) break;
        flags |= classify(*s.hit, p);
        const std::optional<RaycastHit> face = faceOf(*s.hit, p, direction);
        Vec3 normal = face ? face->normal : s.hit->normal;
        if (!walkable(normal)) {
            // Steep ground and walls block sideways only; the capsule never climbs them.
            normal = Vec3(normal.x, 0.0f, normal.z).normalized();
            if (normal == Vec3::zero()) break;
        }
        const Vec3 rest = direction * (length - s.travel);
        remaining = rest - normal * Vec3::dot(rest, normal);
        if (Vec3::dot(remaining, wanted) <= kSmall) break;
    }

    // Rising along walkable ground is no step: a lip onto a slope counts from where the slope began.
    const float stepAllowance = lift + kStepTolerance + std::max(p.y - beforeAlong, 0.0f);
    const float down = lifted + std::max(-vertical, 0.0f);
    remaining = Vec3(0.0f, -down, 0.0f);
    for (int i = 0; i < kIterations && remaining.sqrLength() > kSmall * kSmall; ++i) {
        const float length = remaining.length();
        const Vec3 direction = remaining / length;
        Sweep s = sweep(p, direction, length);
        p += direction * s.travel;
        if (!s.hit) break;
        flags |= classify(*s.hit, p);
        const std::optional<RaycastHit> face = faceOf(*s.hit, p, direction);
        if (lifted > 0.0f && tooHigh(landingHeight(*s.hit, face, p), start, stepAllowance)) {
            out.tooHigh = true;
            break;
        }
        const Vec3 normal = face ? face->normal : s.hit->normal;
        if (walkable(normal)) {
            out.result.onWalkable = true;
            break;
        }
        out.steepLanding = out.steepLanding || normal.y > 0.0f;
        // Slide down along the steep face.
        const Vec3 rest = direction * (length - s.travel);
        remaining = rest - normal * Vec3::dot(rest, normal);
        remaining.y = std::min(remaining.y, 0.0f);
    }
    out.result.centre = p;
    return out;
}

CapsuleMover::Sweep CapsuleMover::sweep(Vec3 from, Vec3 direction, float distance) const {
    Sweep s;
    s.travel = distance;
    // Looked up each time: placing the capsule rebuilds its shape after a change of size.
    const btConvexShape* shape = m_scene.capsuleShape(m_capsule);
    if (!shape) return s;
    const float skin = std::max(m_capsule.skinWidth, 0.0f);
    // Look far enough to keep the skin clear even when meeting a surface at a slant.
    const float reach = skin / kMinApproach;
    s.hit = m_scene.queries().sweep(*shape, from, Quat::identity(), direction, distance + reach, m_filter, true);
    if (!s.hit) return s;
    const float approach = std::max(-Vec3::dot(direction, s.hit->normal), kMinApproach);
    s.travel = std::clamp(s.hit->distance - skin / approach, 0.0f, distance);
    if (s.hit->distance > distance + skin / approach) s.hit.reset(); // beyond the skin of the end point
    return s;
}

CapsuleMove CapsuleMover::move(Vec3 centre, Vec3 displacement) const {
    const Vec3 clear = recover(centre);
    CapsuleMove result = slide(clear, displacement);
    result.pushedOut = clear - centre;
    return result;
}

Vec3 CapsuleMover::recover(Vec3 centre) const {
    for (int i = 0; i < kIterations; ++i) {
        auto found = m_scene.capsulePenetrations(m_capsule, centre, m_filter);
        auto deepest = std::max_element(found.begin(), found.end(),
                                        [](const Penetration& a, const Penetration& b) { return a.depth < b.depth; });
        if (deepest == found.end() || deepest->depth < kRecoverTolerance) break;
        if (deepest->depth >= m_capsule.radius && !dynamic_cast<const CharacterCapsule*>(deepest->collider)) {
            // Sunk in to its core, so placed inside a solid: the shortest way
            // out may lead down through the floor and out of the world.
            centre.y =
                std::max(centre.y, topAbove(centre, *deepest->collider) + 0.5f * m_capsule.height + kRecoverTolerance);
            continue;
        }
        centre += deepest->normal * (deepest->depth + kRecoverTolerance);
    }
    return centre;
}

float CapsuleMover::topAbove(Vec3 centre, const Collider& solid) const {
    const float top = solid.bounds().max().y;
    const Vec3 from(centre.x, top + 0.1f, centre.z);
    if (auto surface = m_scene.queries().ray(from, Vec3::down(), from.y - centre.y, m_filter)) return surface->point.y;
    return top;
}

CollisionFlags CapsuleMover::classify(const RaycastHit& hit, Vec3 centre) const {
    const float half = std::max(m_capsule.height * 0.5f - m_capsule.radius, 0.0f);
    if (hit.point.y < centre.y - half - 1e-3f) return CollisionFlags::Below;
    if (hit.point.y > centre.y + half + 1e-3f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

bool CapsuleMover::walkable(Vec3 normal) const { return normal.y >= m_minWalkableY - 1e-4f; }

std::optional<RaycastHit> CapsuleMover::faceOf(const RaycastHit& hit, Vec3 centre, Vec3 direction) const {
    if (std::optional<RaycastHit> face = boxFace(hit); face) {
        if (Vec3::dot(face->normal, direction) >= 0.0f) return std::nullopt;
        return face;
    }
    // Probe along the travel just beside the contact, on the far side from the capsule's centre.
    Vec3 away = hit.point - centre;
    away = (away - direction * Vec3::dot(away, direction)).normalized();
    const Vec3 from = hit.point - direction * 0.05f + away * 0.02f;
    auto face = m_scene.queries().ray(from, direction, 0.1f, m_filter);
    if (!face || Vec3::dot(face->normal, direction) >= 0.0f) return std::nullopt;
    if (Vec3::dot(face->normal, hit.normal) > kSameFace) return face;
    // Beside a wall the probe can start inside it and find the hidden face
    // where two boxes meet; only a probe the capsule can see counts.
    const Vec3 toProbe = from - centre;
    if (m_scene.queries().ray(centre, toProbe, toProbe.length(), m_filter)) return std::nullopt;
    return face;
}

// A contact inside a face of a box already names its face: the probe would
// find that same face just beside the contact.
std::optional<RaycastHit> CapsuleMover::boxFace(const RaycastHit& hit) {
    if (!hit.collider || hit.collider->shape().kind != ShapeKind::Box) return std::nullopt;
    const Quat rotation = hit.collider->transform().rotation();
    for (const Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) {
        const Vec3 faceNormal = rotation * axis;
        const float along = Vec3::dot(hit.normal, faceNormal);
        if (std::fabs(along) <= kSameFace) continue;
        RaycastHit face = hit;
        face.normal = along > 0.0f ? faceNormal : -faceNormal;
        return face;
    }
    return std::nullopt;
}

bool CapsuleMover::tooHigh(float landing, Vec3 start, float stepAllowance) const {
    // The ground below the start lies no lower than the reach of its probe,
    // so a landing under that needs no probe.
    if (landing <= start.y - groundReach() + stepAllowance) return false;
    return landing > groundBelow(start) + stepAllowance;
}

float CapsuleMover::groundReach() const {
    return 0.5f * m_capsule.height + std::max(m_capsule.skinWidth, 0.0f) + kStepTolerance;
}

float CapsuleMover::groundBelow(Vec3 centre) const {
    if (auto ground = m_scene.queries().ray(centre, Vec3::down(), groundReach(), m_filter)) return ground->point.y;
    return centre.y - 0.5f * m_capsule.height - std::max(m_capsule.skinWidth, 0.0f); // resting on an edge
}

float CapsuleMover::landingHeight(const RaycastHit& hit, const std::optional<RaycastHit>& face, Vec3 centre) const {
    if (!face) return hit.point.y;
    const float contact = std::max(hit.point.y, face->point.y);
    const Vec3 n = face->normal;
    const bool slopeItself = Vec3::dot(n, hit.normal) > kSameFace && n.y < kSameFace && walkable(n);
    if (!slopeItself) return contact;
    const float underCentre =
        face->point.y - (n.x * (centre.x - face->point.x) + n.z * (centre.z - face->point.z)) / n.y;
    return std::min(contact, underCentre);
}

} // namespace engine::physics
