#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {

class NavigationSystem;

// Walks its object over the navigation mesh towards a destination, around
// obstacles and other agents. The object's position is the agent's feet.
//
// Every physics step the agent starts from where its object stands, so code
// or a capsule moving the object as well combine with it. With updatePosition
// on it then moves the object; with it off the object stays put and the
// agent only works out velocities (steer the object with desiredVelocity()).
// An agent whose object stands off the mesh snaps to the mesh nearby, or
// waits unplaced. Disabling it takes it out of the crowd and drops its path.
class NavAgent : public ComponentOf<NavAgent> {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f; // degrees per second, for updateRotation
    float stoppingDistance = 0.0f;
    float radius = 0.4f;
    float height = 2.0f;
    bool updatePosition = true;
    // Turns the object towards where it is heading.
    bool updateRotation = true;
    // Brakes to a halt while keeping the path.
    bool isStopped = false;

    // Plans a path to the mesh point nearest to target; an unreachable one
    // leads as close as the mesh allows. False when the agent is not on a
    // mesh or nothing walkable lies near the target.
    bool setDestination(Vec3 target);
    // The last accepted target, or the object's position when there is none.
    Vec3 destination() const;
    // Along the path; the straight distance while the path is pending, 0
    // without a destination.
    float remainingDistance() const;
    // Where the agent wants to go, after avoiding others, before acceleration.
    Vec3 desiredVelocity() const;
    Vec3 velocity() const;
    bool hasPath() const;
    // From setDestination until the crowd has planned the path.
    bool pathPending() const;
    bool isOnNavMesh() const;
    // Puts the object at position and the agent on the mesh there at once,
    // at rest, keeping its destination (planned anew from there). False when
    // no mesh lies near the position; the object moves anyway.
    bool warp(Vec3 position);

    void describe(FieldWriter& out) const override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;

    // Crowd bookkeeping; a copy of the component starts without any.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;

        NavigationSystem* system = nullptr;
        int crowdIndex = -1;
        bool hasDestination = false;
        Vec3 destination;
        bool warnedOffMesh = false;
        float heldUp = 0.0f;  // seconds the agent has wanted to move and could not
        float shoving = 0.0f; // seconds left walking on without avoiding others
    };
    Link m_link;
};

} // namespace engine
