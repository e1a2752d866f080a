/*
 * Swings a chain of bones as Verlet point masses and turns the bones to follow them. onStart
 * records the chain, its rest pose and its world-space lengths; onAfterFrame then puts the rest
 * pose back, works out world poses under the anchor, moves the points and rotates the bones
 * towards them. The steps share m_bonePositions, which holds the spring targets until applyToBones
 * overwrites it with the solved pose, so their order matters.
 */
#include "engine/kits/SpringBones.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Length and sphere corrections undo part of each other, so satisfyConstraints alternates them
// this many times, with the spheres last in each round.
constexpr int kIterations = 4;

} // namespace

void SpringBones::onStart() {
    m_chain.clear();
    for (Transform* t = &transform(); t; t = t->childCount() > 0 ? t->child(0) : nullptr) m_chain.push_back(t);
    m_rest.clear();
    m_lengths.assign(m_chain.size(), 0.0f);
    m_positions.clear();
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        m_rest.push_back({m_chain[i]->localPosition(), m_chain[i]->localRotation()});
        m_positions.push_back(m_chain[i]->position());
        if (i > 0) m_lengths[i] = Vec3::distance(m_positions[i], m_positions[i - 1]);
    }
    // Equal current and previous positions mean the points start with no speed.
    m_previous = m_positions;
}

void SpringBones::onAfterFrame() {
    const float dt = Time::delta();
    if (m_chain.empty() || dt <= 0.0f) return;
    for (const Ref<Transform>& t : m_chain)
        if (!t) return; // a bone of the chain was destroyed
    if (const std::optional<Vec3> eye = world().viewPoint())
        if (Vec3::distance(transform().position(), *eye) > stillBeyond) return;
    restorePose();
    readAnchor();
    poseFrom(0);
    integrate(dt);
    satisfyConstraints();
    applyToBones();
}

void SpringBones::restorePose() {
    // applyToBones left last frame's swing in these rotations; without this reset poseFrom would
    // give the springs that swung pose as their target.
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        m_chain[i]->setLocalPosition(m_rest[i].localPosition);
        m_chain[i]->setLocalRotation(m_rest[i].localRotation);
    }
}

// The anchor's world pose, read once a frame: the chain's world poses are
// carried down from it instead of being walked up to the root bone by bone.
void SpringBones::readAnchor() {
    const Transform* anchor = m_chain[0]->parent();
    m_anchorMatrix = anchor ? anchor->localToWorldMatrix() : Mat4::identity();
    m_anchorRotation = anchor ? anchor->rotation() : Quat::identity();
    m_world.resize(m_chain.size());
    m_worldRotation.resize(m_chain.size());
    m_bonePositions.resize(m_chain.size());
}

void SpringBones::poseFrom(std::size_t first) {
    for (std::size_t i = first; i < m_chain.size(); ++i) {
        const Transform& bone = *m_chain[i];
        // Entry i - 1 must already be current, which is why applyToBones restarts at the bone it
        // has just turned.
        const Mat4& above = i == 0 ? m_anchorMatrix : m_world[i - 1];
        const Quat& aboveRotation = i == 0 ? m_anchorRotation : m_worldRotation[i - 1];
        m_world[i] = above * Mat4::trs(bone.localPosition(), bone.localRotation(), bone.localScale());
        m_worldRotation[i] = aboveRotation * bone.localRotation();
        m_bonePositions[i] = m_world[i].multiplyPoint3x4(Vec3::zero());
    }
}

// Verlet steps: the rest pose under the anchor as it moves now is where the springs pull.
void SpringBones::integrate(float dt) {
    m_positions[0] = m_bonePositions[0];
    m_previous[0] = m_positions[0];
    // With damping 4 and a 0.1 s frame, 0.6 of the speed is kept; from 0.25 s on the result is 0,
    // as a negative share would throw the point backwards.
    const float keep = std::max(0.0f, 1.0f - damping * dt);
    for (std::size_t i = 1; i < m_chain.size(); ++i) {
        const Vec3 current = m_positions[i];
        const Vec3 rest = m_bonePositions[i];
        const Vec3 acceleration = (rest - current) * stiffness + gravity;
        m_positions[i] = current + (current - m_previous[i]) * keep + acceleration * (dt * dt);
        m_previous[i] = current;
    }
}

void SpringBones::satisfyConstraints() {
    m_sphereCentres.clear();
    for (const SpringBoneCollider& sphere : colliders)
        if (sphere.transform)
            m_sphereCentres.push_back(
                {sphere.transform->position() + sphere.transform->rotation() * sphere.offset, sphere.radius});
    for (int pass = 0; pass < kIterations; ++pass) {
        for (std::size_t i = 1; i < m_chain.size(); ++i) {
            const Vec3 parent = m_positions[i - 1];
            Vec3 along = (m_positions[i] - parent).normalized();
            // A point lying on its parent has no direction of its own, so the rest position
            // supplies one.
            if (along == Vec3::zero()) along = (m_bonePositions[i] - parent).normalized();
            m_positions[i] = parent + along * m_lengths[i];
        }
        for (std::size_t i = 1; i < m_chain.size(); ++i) {
            for (const Sphere& sphere : m_sphereCentres) {
                // With radius 0.1 and boneRadius 0.02, a point 0.05 from the centre is moved out
                // to 0.12.
                const float reach = sphere.radius + boneRadius;
                const Vec3 out = m_positions[i] - sphere.centre;
                if (out.sqrLength() >= reach * reach) continue;
                const Vec3 direction = out == Vec3::zero() ? Vec3::up() : out.normalized();
                m_positions[i] = sphere.centre + direction * reach;
            }
        }
    }
}

// Turns each bone so that the next one lies where the simulation put it.
void SpringBones::applyToBones() {
    for (std::size_t i = 1; i < m_chain.size(); ++i) {
        Transform& parent = *m_chain[i - 1];
        // Bone i moves when bone i - 1 turns, so the turn goes to the parent; the last bone keeps
        // its rest rotation.
        const Vec3 have = m_bonePositions[i] - m_bonePositions[i - 1];
        const Vec3 want = m_positions[i] - m_bonePositions[i - 1];
        const Quat turned = Quat::fromToRotation(have, want) * m_worldRotation[i - 1];
        const Quat& aboveRotation = i == 1 ? m_anchorRotation : m_worldRotation[i - 2];
        parent.setLocalRotation(aboveRotation.inverse() * turned);
        poseFrom(i - 1);
        // Turning cannot stretch a bone, so the point takes the position really reached and the
        // next step starts from there.
        m_positions[i] = m_bonePositions[i];
    }
}

} // namespace engine
