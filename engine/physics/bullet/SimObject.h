#pragma once

// Internal to engine/physics: what one Bullet collision object stands for.

#include <vector>

class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

namespace physics {

// Every collision object's user pointer leads to one of these.
struct SimObject {
    enum class Kind { Body, Lone, Capsule };

    Kind kind = Kind::Lone;
    btCollisionObject* object = nullptr;
    SceneObject* owner = nullptr;     // the object whose pose it takes
    RigidBody* body = nullptr;        // the rigid body it moves with (a body: itself)
    std::vector<Collider*> colliders; // by compound child index; one for the other kinds
    bool trigger = false;
    bool mobile = false;  // moved by a rigid body or a capsule
    bool dynamic = false; // a body the solver moves
    // A trigger on a character capsule's own object: a sense of the
    // character's, such as a talk range, which its own parts never enter.
    bool characterSense = false;

    // Null when the index names no live collider.
    Collider* colliderAt(int childIndex) const;
    // The layer of the owner, used for whole-object filtering.
    int layer() const;

    static SimObject* of(const btCollisionObject* object);
};

// Pairs that can never interact: two immobile objects, two solid objects
// neither of which the solver moves, parts of one rigid body, and a capsule
// (or one of its senses) with its own hierarchy. The broadphase drops these once and for all.
bool pairNeverInteracts(const SimObject& a, const SimObject& b);
// Also the pairs whose layers the collision matrix keeps apart now (layers
// may change at any time, so this is asked again every step).
bool pairExcluded(const SimObject& a, const SimObject& b);

} // namespace physics
} // namespace engine
