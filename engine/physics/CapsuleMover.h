#pragma once

// Internal to engine/physics: the collide-and-slide of a character capsule.

#include "engine/math/Vec3.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/bullet/PhysicsQueries.h"

#include <optional>

namespace engine::physics {

class PhysicsScene;

struct CapsuleMove {
    Vec3 centre;
    CollisionFlags flags = CollisionFlags::None;
    bool onWalkable = false; // ended standing on ground no steeper than the slope limit
    Vec3 pushedOut;          // how far recovery moved the capsule out of what it sank into
};

// Moves in three passes: up (by the step offset when walking on the ground,
// or by the upward part of the move), along (the horizontal part, sliding
// along what it hits), and down (undoing the step and falling by the downward
// part, sliding down steep ground). A step that lands on something higher than
// the step offset, or on steep ground higher than it started, is taken again
// without stepping up, so high steps and steep slopes stop the capsule like walls.
class CapsuleMover {
public:
    CapsuleMover(PhysicsScene& scene, CharacterCapsule& capsule, bool grounded);

    // Both only read the world, so several capsules may move at once.
    CapsuleMove move(Vec3 centre, Vec3 displacement) const;
    // Where the capsule comes out of anything it sinks into (something moved
    // into it); out of a solid it sits inside, up onto the solid's top.
    Vec3 recover(Vec3 centre) const;
    // The move itself from a centre clear of everything.
    CapsuleMove slide(Vec3 centre, Vec3 displacement) const;

private:
    struct Sweep {
        float travel = 0.0f; // how far the capsule may go, keeping its skin clear
        std::optional<RaycastHit> hit;
    };
    struct Attempt {
        CapsuleMove result;
        bool steepLanding = false;
        bool tooHigh = false; // a step landed on something above the step offset
    };

    Attempt attempt(Vec3 centre, Vec3 horizontal, float vertical, float lift) const;
    Sweep sweep(Vec3 from, Vec3 direction, float distance) const;
    // The topmost surface over the centre, which lies within the solid's bounds.
    float topAbove(Vec3 centre, const Collider& solid) const;
    CollisionFlags classify(const RaycastHit& hit, Vec3 centre) const;
    bool walkable(Vec3 normal) const;
    // The face the capsule ran into, when a probe beside the contact finds
    // it. A contact on an edge reports a slanted normal; the face beside the
    // edge (the top of a step when landing, its front when walking into it)
    // is what counts.
    std::optional<RaycastHit> faceOf(const RaycastHit& hit, Vec3 centre, Vec3 direction) const;
    static std::optional<RaycastHit> boxFace(const RaycastHit& hit);
    // Whether a step landed above the ground under its start by more than the allowance.
    bool tooHigh(float landing, Vec3 start, float stepAllowance) const;
    // The height of the ground under the capsule's centre, probed this far down.
    float groundBelow(Vec3 centre) const;
    float groundReach() const;
    // How high a step the capsule landed on. Box edges are rounded, so a
    // contact on an edge sits below the top it belongs to; the top counts.
    // On a walkable slope the height under the centre counts, so landing a
    // little way up a slope behind a lip is no higher step than the lip.
    float landingHeight(const RaycastHit& hit, const std::optional<RaycastHit>& face, Vec3 centre) const;

    PhysicsScene& m_scene;
    CharacterCapsule& m_capsule;
    QueryFilter m_filter;
    bool m_grounded;
    float m_minWalkableY;
};

} // namespace engine::physics
