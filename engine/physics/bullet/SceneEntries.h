#pragma once

// Internal to engine/physics: the records the PhysicsScene keeps for each
// registered collider, rigid body, capsule, wheel and joint.

#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/SimObject.h"
#include "engine/physics/bullet/Vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class CharacterCapsule;
class CharacterJoint;
class WheelCollider;

namespace physics {

struct BodyEntry;

constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Where a collider's shape sits in the world.
Vec3 colliderCentre(const Collider& collider, const Transform& t, Vec3 scale);
// Bodies resting on something that moves or goes away must not stay asleep in mid-air.
void wakeTouching(btDispatcher& dispatcher, const btCollisionObject& object);

// A collider with a collision object of its own: a static collider, a
// trigger, or a mesh; it follows its Transform every step.
struct LoneObject {
    SimObject sim;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Vec3 position;
    Quat rotation;
};

enum class Placement { None, Member, Lone };

struct ColliderEntry {
    Collider* collider = nullptr;
    Placement placement = Placement::None;
    BodyEntry* member = nullptr;  // the body whose compound holds it
    BodyEntry* follows = nullptr; // the body a lone collider moves with
    bool placedTrigger = false;
    std::unique_ptr<LoneObject> lone; // null for a shapeless lone collider
    ColliderShape builtShape;
    Vec3 builtScale;
    Vec3 builtCenter;
    std::vector<const Transform*> chain; // parents when placed
};

struct BodySettings {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float step = 0.0f;
    bool useGravity = true;
    bool kinematic = false;
    bool continuous = false;
    bool keepAwake = false;
    Freeze constraints = Freeze::None;

    bool operator==(const BodySettings&) const = default;
};

struct BodyEntry {
    struct Child {
        ColliderEntry* entry;
        Vec3 position; // in the body's frame
        Quat rotation;
    };

    RigidBody* rb = nullptr;
    SimObject sim;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> members; // what the compound should hold
    std::vector<Child> children;         // what it holds, by child index
    bool compoundDirty = true;
    bool inWorld = false;
    std::optional<BodySettings> applied;
    Vec3 lastPosition;
    Quat lastRotation;
    Vec3 preStepVelocity;
    std::vector<WheelCollider*> wheels;
    std::unique_ptr<Vehicle> vehicle;
    int depth = 0;
};

struct CapsuleEntry {
    CharacterCapsule* capsule = nullptr;
    SimObject sim;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;
    float builtRadius = -1.0f;
    float builtHeight = -1.0f;
    Vec3 lastCentre;
    int queuedMove = -1; // where its move waits for the step
};

struct WheelEntry {
    WheelCollider* wheel = nullptr;
};

struct JointEntry {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
};
} // namespace physics
} // namespace engine
