/*
 * Moves the town's NPCs and its player in the physics step and counts what happens to them. An NPC
 * draws a target with groundPoint, gets a path to it in retarget, then follows the corners step by
 * step until it arrives or its time runs out. The NPCs of a town share one random generator, so
 * the order in which they retarget affects later draws. The town pointer must be set before
 * onStart, which already plans the first leg.
 */
#include "TownWalkers.h"

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::bench {
namespace {

constexpr float kArrival = 0.4f;
constexpr float kMinTarget = 5.0f;
constexpr float kMaxTarget = 30.0f;
constexpr float kNoRouteWait = 1.0f;
constexpr float kCircleRadius = 30.0f;
constexpr float kPlayerSpeed = 5.0f;
// Mesh points higher than this lie on a roof.
constexpr float kRoof = 0.5f;
constexpr float kNearestReach = 3.0f;

float uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

} // namespace

Vec3 TownContext::groundPoint(Vec3 centre, bool anywhere) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        Vec3 p;
        if (anywhere) {
            p = {uniform(random, -boxAreaHalf, boxAreaHalf), 0.0f, uniform(random, -boxAreaHalf, boxAreaHalf)};
        } else {
            const float angle = uniform(random, 0.0f, 2.0f * std::numbers::pi_v<float>);
            const float r = uniform(random, kMinTarget, kMaxTarget);
            // Clamping at the edge can bring the target closer than kMinTarget: from x = 93, angle
            // 0 and r = 20 give 113, clamped to 95, which is 2 m away.
            p = {std::clamp(centre.x + std::cos(angle) * r, -boxAreaHalf, boxAreaHalf), 0.0f,
                 std::clamp(centre.z + std::sin(angle) * r, -boxAreaHalf, boxAreaHalf)};
        }
        if (const std::optional<Vec3> q = nav->samplePosition(p, kNearestReach); q && q->y < kRoof) return *q;
    }
    // After 20 misses the caller still gets a point, its own spot at height zero, not snapped to
    // the mesh.
    return {centre.x, 0.0f, centre.z};
}

float TownContext::legSpeed() { return uniform(random, 2.0f, 4.0f); }

void TownNpc::onStart() {
    m_capsule = getComponent<CharacterCapsule>();
    retarget(firstSpeed);
}

void TownNpc::retarget(float legSpeed) {
    const Vec3 from = transform().position();
    const Vec3 target = town->groundPoint(from, false);
    m_path = town->nav->findPath(from, target);
    ++town->counters.pathQueries;
    if (m_path.size() < 2) {
        ++town->counters.noRoute;
        m_wait = kNoRouteWait;
    }
    m_speed = legSpeed;
    float length = 0.0f;
    for (std::size_t i = 1; i < m_path.size(); ++i) length += Vec3::distance(m_path[i - 1], m_path[i]);
    // Corner 0 is where the leg starts, so the walk heads for 1; an empty path gives 0, which is
    // already its end.
    m_next = std::min<std::size_t>(1, m_path.size());
    m_legTime = 0.0f;
    // A 12 m leg at 3 m/s gets 10 s, though walking it unhindered takes 4 s.
    m_legBudget = 2.0f + 2.0f * length / m_speed;
}

void TownNpc::onPhysicsStep() {
    const float dt = world().time().delta;
    m_legTime += dt;
    if (m_wait > 0.0f) {
        m_wait -= dt;
        if (m_wait <= 0.0f) retarget(town->legSpeed());
    }
    const Vec3 at = transform().position();
    Vec3 direction;
    while (m_next < m_path.size()) {
        const Vec3 to(m_path[m_next].x - at.x, 0.0f, m_path[m_next].z - at.z);
        const float d = to.length();
        if (d > kArrival) {
            direction = to / d;
            break;
        }
        ++m_next;
    }
    // A leg without a route has no corners left either; testing the wait first keeps it from
    // counting as an arrival.
    if (m_wait <= 0.0f) {
        if (m_next >= m_path.size()) {
            ++town->counters.arrivals;
            retarget(town->legSpeed());
        } else if (m_legTime > m_legBudget) {
            ++town->counters.gaveUp;
            retarget(town->legSpeed());
        }
    }
    if (town->immediateMoves)
        m_capsule->simpleMove(direction * m_speed);
    else
        m_capsule->queueSimpleMove(direction * m_speed);
}

void TownNotice::onTriggerEnter(Collider&) {
    ++near;
    ++town->counters.noticeEvents;
}

void TownNotice::onTriggerExit(Collider&) {
    --near;
    ++town->counters.noticeEvents;
}

void TownPlayer::onStart() { m_capsule = getComponent<CharacterCapsule>(); }

void TownPlayer::onPhysicsStep() {
    m_angle += kPlayerSpeed / kCircleRadius * world().time().delta;
    // Aiming 0.3 rad ahead, about 9 m along the circle, keeps the target in front of the player
    // and steers it back when it drifts off.
    const float aim = m_angle + 0.3f;
    const Vec3 at = transform().position();
    const Vec3 to(std::cos(aim) * kCircleRadius - at.x, 0.0f, std::sin(aim) * kCircleRadius - at.z);
    m_capsule->simpleMove(to.normalized() * kPlayerSpeed);
}

} // namespace engine::bench
