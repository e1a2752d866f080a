#pragma once

// Internal to engine/physics: the Bullet world behind the PhysicsSystem and
// the bookkeeping that ties it to the components. Game code uses the
// components and the Physics facade instead.

#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/PhysicsQueries.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class btCollisionObject;
class btConvexShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btDbvtBroadphase;

namespace engine {

class CharacterCapsule;
class CharacterJoint;
class Collider;
class Component;
class RigidBody;
class SceneObject;
class WheelCollider;
class WorkerPool;
class World;
enum class ForceMode;

namespace physics {

struct BodyEntry;
struct CapsuleEntry;
struct ColliderEntry;
struct JointEntry;
struct WheelEntry;
class FilteringDispatcher;
struct PairFilter;

// A wheel as its vehicle last saw it.
struct WheelState {
    bool grounded = false;
    Vec3 point;
    Vec3 normal;
    float force = 0.0f;
    Vec3 position;
    Quat rotation;
    float rpm = 0.0f;
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The nearest active, enabled rigid body on the object or above it.
    static RigidBody* bodyAbove(const SceneObject& object);

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCapsule(CharacterCapsule& capsule);
    void removeCapsule(CharacterCapsule& capsule);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void addJoint(CharacterJoint& joint);
    void removeJoint(CharacterJoint& joint);

    // One fixed step: push moved objects into Bullet, step it once, pull the
    // bodies' poses back, then send trigger and collision callbacks.
    void step(World& world, float dt);
    // Brings the Bullet objects in line with the registered components; cheap
    // when nothing was added, removed or regrouped.
    void refresh();
    const PhysicsQueries& queries();

    Vec3 gravity() const { return m_gravity; }
    void setGravity(Vec3 gravity);

    // Rigid bodies; all but simulated() expect a simulated body.
    bool simulated(const RigidBody& body) const;
    Vec3 velocity(const RigidBody& body) const;
    void setVelocity(RigidBody& body, Vec3 velocity);
    Vec3 angularVelocity(const RigidBody& body) const;
    void setAngularVelocity(RigidBody& body, Vec3 velocity);
    void addForce(RigidBody& body, Vec3 force, ForceMode mode);
    void addForceAtPosition(RigidBody& body, Vec3 force, Vec3 position, ForceMode mode);
    void addTorque(RigidBody& body, Vec3 torque, ForceMode mode);
    void teleport(RigidBody& body, Vec3 position, Quat rotation);
    bool sleeping(const RigidBody& body) const;
    void wakeUp(RigidBody& body);
    void sleep(RigidBody& body);

    std::optional<Bounds> colliderBounds(const Collider& collider);

    // Character capsules. placeCapsule puts the capsule's collision object
    // at a centre; fitCapsuleShape rebuilds its shape when radius or height
    // changed, which a move does first.
    bool simulated(const CharacterCapsule& capsule) const;
    const SimObject* capsuleObject(const CharacterCapsule& capsule) const;
    const btConvexShape* capsuleShape(const CharacterCapsule& capsule) const;
    void placeCapsule(CharacterCapsule& capsule, Vec3 centre);
    void fitCapsuleShape(CharacterCapsule& capsule);
    // A simple move made at the start of the next step (see
    // CharacterCapsule::queueSimpleMove).
    void queueMove(CharacterCapsule& capsule, Vec3 velocity);
    // Helper threads for the queued moves; 0 makes them on the stepping thread.
    int moveHelpers() const { return m_moveHelpers; }
    void setMoveHelpers(int helpers);
    // Where the capsule would sink into others with its centre at centre.
    std::vector<Penetration> capsulePenetrations(const CharacterCapsule& capsule, Vec3 centre,
                                                 const QueryFilter& filter) const;

    std::optional<WheelState> wheelState(const WheelCollider& wheel) const;
    bool jointConnected(const CharacterJoint& joint) const;

private:
    void checkColliders();
    void place(ColliderEntry& entry);
    void createLone(ColliderEntry& entry, BodyEntry* follows);
    void destroyLone(ColliderEntry& entry);
    void leaveBody(ColliderEntry& entry);
    void rebuildCompound(BodyEntry& body);
    void applyBodySettings(BodyEntry& body);
    void addToWorld(BodyEntry& body);
    void removeFromWorld(BodyEntry& body);
    void rebuildCapsuleShape(CapsuleEntry& capsule);
    void connectJoints();
    void disconnectJoints(const BodyEntry& body);
    void syncVehicles();
    static int defaultMoveHelpers();
    void runQueuedMoves(float dt);
    void pushPoses();
    void pullPoses();
    Vec3 velocityOf(const Collider& collider) const;
    BodyEntry* entryOf(const RigidBody* body) const;
    BodyEntry& requireBody(const RigidBody& body) const;

    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_step = 0.02f;
    bool m_dirty = false;

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<FilteringDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<PairFilter> m_pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<PhysicsQueries> m_queries;

    // Registration order, which keeps every pass deterministic.
    std::vector<std::unique_ptr<ColliderEntry>> m_colliders;
    std::vector<std::unique_ptr<BodyEntry>> m_bodies;
    std::vector<std::unique_ptr<CapsuleEntry>> m_capsules;
    std::vector<std::unique_ptr<WheelEntry>> m_wheels;
    std::vector<std::unique_ptr<JointEntry>> m_joints;
    std::unordered_map<const Collider*, ColliderEntry*> m_colliderIndex;
    std::unordered_map<const RigidBody*, BodyEntry*> m_bodyIndex;
    std::unordered_map<const CharacterCapsule*, CapsuleEntry*> m_capsuleIndex;
    std::vector<BodyEntry*> m_pullOrder; // parents before children
    ContactTracker m_contacts;

    struct QueuedMove {
        CharacterCapsule* capsule;
        Vec3 velocity;
    };
    std::vector<QueuedMove> m_queuedMoves;
    int m_moveHelpers = defaultMoveHelpers();
    std::unique_ptr<WorkerPool> m_workers;
};

} // namespace physics
} // namespace engine
