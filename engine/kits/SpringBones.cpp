#include "engine/kits/SpringBones.h"

#include "engine/core/Time.h"

namespace engine {

namespace {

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
    m_previous = m_positions;
}

void SpringBones::onAfterFrame() {
    const float dt = Time::delta();
    if (m_chain.empty() || dt <= 0.0f) return;
    for (const Ref<Transform>& t : m_chain)
        if (!t) return; // a bone of the chain was destroyed
    restorePose();
    integrate(dt);
    satisfyConstraints();
    applyToBones();
}

void SpringBones::restorePose() {
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        m_chain[i]->setLocalPosition(m_rest[i].localPosition);
        m_chain[i]->setLocalRotation(m_rest[i].localRotation);
    }
}

// Verlet steps: the rest pose under the anchor as it moves now is where the springs pull.
void SpringBones::integrate(float dt) {
    m_positions[0] = m_chain[0]->position();
    m_previous[0] = m_positions[0];
    const float keep = std::max(0.0f, 1.0f - damping * dt);
    for (std::size_t i = 1; i < m_chain.size(); ++i) {
        const Vec3 current = m_positions[i];
        const Vec3 rest = m_chain[i]->position();
        const Vec3 acceleration = (rest - current) * stiffness + gravity;
        m_positions[i] = current + (current - m_previous[i]) * keep + acceleration * (dt * dt);
        m_previous[i] = current;
    }
}

void SpringBones::satisfyConstraints() {
    for (int pass = 0; pass < kIterations; ++pass) {
        for (std::size_t i = 1; i < m_chain.size(); ++i) {
            const Vec3 parent = m_positions[i - 1];
            Vec3 along = (m_positions[i] - parent).normalized();
            if (along == Vec3::zero()) along = (m_chain[i]->position() - parent).normalized();
            m_positions[i] = parent + along * m_lengths[i];
        }
        for (std::size_t i = 1; i < m_chain.size(); ++i) {
            for (const SpringBoneCollider& sphere : colliders) {
                if (!sphere.transform) continue;
                const Vec3 centre = sphere.transform->position() + sphere.transform->rotation() * sphere.offset;
                const float reach = sphere.radius + boneRadius;
                const Vec3 out = m_positions[i] - centre;
                if (out.sqrLength() >= reach * reach) continue;
                const Vec3 direction = out == Vec3::zero() ? Vec3::up() : out.normalized();
                m_positions[i] = centre + direction * reach;
            }
        }
    }
}

// Turns each bone so that the next one lies where the simulation put it.
void SpringBones::applyToBones() {
    for (std::size_t i = 1; i < m_chain.size(); ++i) {
        Transform& parent = *m_chain[i - 1];
        const Vec3 have = m_chain[i]->position() - parent.position();
        const Vec3 want = m_positions[i] - parent.position();
        parent.setRotation(Quat::fromToRotation(have, want) * parent.rotation());
        m_positions[i] = m_chain[i]->position();
    }
}

} // namespace engine
