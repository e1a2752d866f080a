#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

namespace physics {
struct CapsuleMove;
class PhysicsScene;
} // namespace physics

// Where a capsule move touched something.
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool any(CollisionFlags flags) { return flags != CollisionFlags::None; }

// An upright capsule moved by explicit displacements: it slides along what it
// hits, climbs steps up to stepOffset, stands on slopes up to slopeLimit and
// slides down steeper ones, keeping skinWidth clear of everything. It blocks
// rigid bodies and other capsules, ignores triggers for blocking, and takes
// part in trigger pairs like a kinematic body. Moves write the Transform at
// once, so they work from any callback. A disabled capsule neither moves nor
// blocks. The capsule keeps upright whatever its object's rotation; the
// centre turns with the object. Scale does not apply.
class CharacterCapsule : public ComponentOf<CharacterCapsule, Collider> {
public:
    CharacterCapsule() { center = Vec3(0.0f, 1.0f, 0.0f); }

    float radius = 0.5f;
    float height = 2.0f; // from end to end
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f; // degrees
    float skinWidth = 0.08f;

    // Moves by the displacement (zero moves nothing and keeps isGrounded).
    CollisionFlags move(Vec3 displacement);
    // Moves horizontally by velocity x dt and falls under gravity, which
    // builds up while the capsule does not stand on walkable ground; the
    // vertical part of velocity is ignored. Returns isGrounded().
    bool simpleMove(Vec3 velocity);
    // Puts the object at position at once, with no sweep: nothing between
    // here and there is hit. The capsule comes to rest there, not grounded
    // until its next move.
    void teleport(Vec3 position);
    // Like simpleMove, but made in the coming physics step together with the
    // other capsules' queued moves, spread over the physics system's helper
    // threads: each capsule sees the others where they stood before the
    // step, and the moves land in the order they were queued, so a run
    // repeats exactly whatever the number of threads. The results
    // (isGrounded, collisionFlags, velocity) are there after the step.
    // Queueing again before the step replaces the velocity.
    void queueSimpleMove(Vec3 velocity);

    // The last move hit something below the capsule's lower sphere centre.
    bool isGrounded() const { return m_grounded; }
    CollisionFlags collisionFlags() const { return m_flags; }
    // Achieved displacement of the last move over the frame (or step) time,
    // leaving out any push out of a solid the capsule had sunk into.
    Vec3 velocity() const { return m_velocity; }
    // The capsule's centre in the world.
    Vec3 worldCenter() const;

    ColliderShape shape() const override;
    void describe(FieldWriter& out) const override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics::PhysicsScene;

    // What simpleMove moves by, building up the fall while not on walkable ground.
    Vec3 simpleDisplacement(Vec3 velocity, Vec3 gravity, float dt);
    // Takes the outcome of a move that began at the world centre start.
    void land(physics::PhysicsScene& scene, Vec3 start, const physics::CapsuleMove& result);
    void standStill();

    Vec3 m_velocity;
    Vec3 m_fallVelocity;
    CollisionFlags m_flags = CollisionFlags::None;
    bool m_grounded = false;
    bool m_onWalkable = false;
};

} // namespace engine
