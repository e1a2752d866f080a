/*
 * Steps the object towards target at speed units a second while blending its rotation, then, once
 * within kReached, advances waypointIndex and target together and calls dropGift. nextWaypoint
 * runs first, yet the copy appears where the walker stands, not at the new target. Without a
 * target, onFrame does nothing.
 */
#include "game/animals/PathFollower.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/RigidBody.h"
#include "game/core/DestroyObjectTimer.h"

#include <string>

namespace Tovrel::HighSchool::Events {

void PathFollower::onStart() {
    waypointIndex = 0;
    target = wayPoints.empty() ? nullptr : wayPoints.front().get();
}

void PathFollower::onFrame() {
    if (!target) return;
    const float dt = engine::Time::delta();
    engine::Transform& self = transform();
    const engine::Vec3 toTarget = target->position() - self.position();
    const float length = toTarget.length();
    // Dividing by a length near zero would give a meaningless direction, so the walker then only
    // turns.
    if (length >= 0.00001f) self.setPosition(self.position() + toTarget / length * speed * dt);
    self.setRotation(engine::Quat::slerp(self.rotation(), target->rotation(), dt * speedr));
    if (engine::Vec3::distance(self.position(), target->position()) >= kReached) return;
    nextWaypoint();
    dropGift();
}

void PathFollower::nextWaypoint() {
    waypointIndex += 1;
    // With three waypoints the index goes 0, 1, 2, and then 3 becomes 0. An empty entry makes
    // target null, and the walk ends there.
    if (waypointIndex >= static_cast<int>(wayPoints.size())) waypointIndex = 0;
    target = wayPoints[static_cast<std::size_t>(waypointIndex)];
}

void PathFollower::dropGift() {
    if (!gif) return;
    engine::Transform& self = transform();
    engine::Transform* dump = dumpObject ? &dumpObject->transform() : nullptr;
    engine::SceneObject& copy = world().instantiate(*gif, self.position(), self.rotation(), dump);
    // gif may itself be kept inactive in the scene, and its copy must still show.
    copy.setActive(true);
    copy.addComponent<Tovrel::HighSchool::Utils::DestroyObjectTimer>().timer = kGiftSeconds;
    if (auto* body = copy.getComponent<engine::RigidBody>()) startRoutine(push(*body, self.forward() * kGiftPush));
}

// The copy's body joins the physics world only once this frame callback
// returns: a force given before then would be lost.
engine::Routine PathFollower::push(engine::Ref<engine::RigidBody> body, engine::Vec3 force) {
    co_await engine::wait::endOfFrame();
    // The copy may have been removed during the wait.
    if (body) body->addForce(force);
}

void PathFollower::describe(engine::FieldWriter& out) const {
    out.integer("waypointIndex", waypointIndex);
    out.text("target", target ? target->object().path() : std::string());
    out.number("speed", speed);
}

} // namespace Tovrel::HighSchool::Events
