/*
 * Answers questions about a wheel from the state the physics scene reports for it, asked for
 * afresh on each call through stateOf(). With no physics system or no state, the wheel counts as
 * off the ground, turns at 0 rpm and takes its pose from the Transform. onEnable() and onDisable()
 * add the wheel to the scene and remove it.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {
namespace {

std::optional<physics::WheelState> stateOf(const WheelCollider& wheel) {
    auto* system = wheel.world().findSystem<PhysicsSystem>();
    if (!system) return std::nullopt;
    return system->scene().wheelState(wheel);
}

} // namespace

bool WheelCollider::isGrounded() const {
    auto state = stateOf(*this);
    return state && state->grounded;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    auto state = stateOf(*this);
    // On false, hit keeps whatever the caller had in it.
    if (!state || !state->grounded) return false;
    hit.point = state->point;
    hit.normal = state->normal;
    hit.force = state->force;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    if (auto state = stateOf(*this)) {
        position = state->position;
        rotation = state->rotation;
        return;
    }
    position = transform().position();
    rotation = transform().rotation();
}

float WheelCollider::rpm() const {
    auto state = stateOf(*this);
    return state ? state->rpm : 0.0f;
}

void WheelCollider::onEnable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().removeWheel(*this);
}

} // namespace engine
