#include "engine/physics/bullet/PhysicsScene.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/ShapeBuilder.h"
#include "engine/physics/bullet/SimObject.h"
#include "engine/physics/bullet/Vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Solid pairs closer than this touch.
constexpr float kTouchDistance = 0.002f;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

bool sameRotation(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

std::vector<const Transform*> chainOf(const SceneObject& object) {
    std::vector<const Transform*> chain;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) chain.push_back(t);
    return chain;
}

bool chainChanged(const SceneObject& object, const std::vector<const Transform*>& chain) {
    std::size_t i = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent(), ++i)
        if (i >= chain.size() || chain[i] != t) return true;
    return i != chain.size();
}

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

Vec3 colliderCentre(const Collider& collider, const Transform& t, Vec3 scale) {
    return t.position() + t.rotation() * Vec3::scale(collider.center, scale);
}

// Bullet damps by (1 - d)^dt per step; drag slows by 1 / (1 + drag dt).
float dampingFor(float drag, float step) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

// Bodies resting on something that moves or goes away must not stay asleep in mid-air.
void wakeTouching(btDispatcher& dispatcher, const btCollisionObject& object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getBody0() == &object) const_cast<btCollisionObject*>(manifold->getBody1())->activate();
        if (manifold->getBody1() == &object) const_cast<btCollisionObject*>(manifold->getBody0())->activate();
    }
}

btVector3 freeAxes(Freeze set, Freeze x, Freeze y, Freeze z) {
    return btVector3(frozen(set, x) ? 0.0f : 1.0f, frozen(set, y) ? 0.0f : 1.0f, frozen(set, z) ? 0.0f : 1.0f);
}

} // namespace

// ---- Bullet hooks ----------------------------------------------------------

class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const SimObject* first = SimObject::of(a);
        const SimObject* second = SimObject::of(b);
        if (!first || !second || pairExcluded(*first, *second)) return false;
        // Bullet skips pairs where both sides sleep, but a trigger placed or
        // enabled around a resting body must still see it.
        if (first->trigger || second->trigger) return a->checkCollideWith(b) && b->checkCollideWith(a);
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const SimObject* first = SimObject::of(static_cast<const btCollisionObject*>(a->m_clientObject));
        const SimObject* second = SimObject::of(static_cast<const btCollisionObject*>(b->m_clientObject));
        return first && second && !pairNeverInteracts(*first, *second);
    }
};

// ---- bookkeeping -----------------------------------------------------------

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

struct PhysicsScene::RefPair {
    Ref<Collider> first;
    Ref<Collider> second;
};

struct PhysicsScene::PendingEvent {
    enum class Kind { Enter, Stay, Exit, Collision };
    Kind kind;
    Ref<Collider> self;
    Ref<Collider> other;
    Contact contact;
};

// ---- life ------------------------------------------------------------------

PhysicsScene::PhysicsScene() {
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<FilteringDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_pairFilter = std::make_unique<PairFilter>();
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_pairFilter.get());
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get());
    m_world->setGravity(toBullet(m_gravity));
    // Static objects are updated by hand when they move.
    m_world->setForceUpdateAllAabbs(false);
    m_queries = std::make_unique<PhysicsQueries>(*m_world);
}

PhysicsScene::~PhysicsScene() {
    for (auto& joint : m_joints)
        if (joint->constraint) m_world->removeConstraint(joint->constraint.get());
    for (auto& body : m_bodies) {
        body->vehicle.reset();
        removeFromWorld(*body);
    }
    for (auto& entry : m_colliders)
        if (entry->lone) m_world->removeCollisionObject(entry->lone->object.get());
    for (auto& capsule : m_capsules) m_world->removeCollisionObject(capsule->object.get());
    m_joints.clear();
    m_wheels.clear();
    m_capsules.clear();
    m_colliders.clear();
    m_bodies.clear();
    m_queries.reset();
    m_world.reset();
}

RigidBody* PhysicsScene::bodyAbove(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (RigidBody* body = t->object().getComponent<RigidBody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

BodyEntry* PhysicsScene::entryOf(const RigidBody* body) const {
    if (!body) return nullptr;
    auto it = m_bodyIndex.find(body);
    return it == m_bodyIndex.end() ? nullptr : it->second;
}

BodyEntry& PhysicsScene::requireBody(const RigidBody& body) const { return *m_bodyIndex.at(&body); }

bool PhysicsScene::registered(const Collider* collider) const { return m_registered.count(collider) != 0; }

void PhysicsScene::setGravity(Vec3 gravity) {
    m_gravity = gravity;
    m_world->setGravity(toBullet(gravity));
    for (auto& body : m_bodies)
        if (body->inWorld && body->sim.dynamic) body->body->activate(true);
}

const PhysicsQueries& PhysicsScene::queries() {
    refresh();
    return *m_queries;
}

// ---- registration ----------------------------------------------------------

void PhysicsScene::addCollider(Collider& collider) {
    if (m_colliderIndex.count(&collider)) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    m_colliderIndex[&collider] = entry.get();
    m_registered.insert(&collider);
    m_colliders.push_back(std::move(entry));
    m_dirty = true;
}

void PhysicsScene::removeCollider(Collider& collider) {
    auto it = m_colliderIndex.find(&collider);
    if (it == m_colliderIndex.end()) return;
    ColliderEntry* entry = it->second;
    leaveBody(*entry);
    destroyLone(*entry);
    forgetPairs(collider);
    m_registered.erase(&collider);
    m_colliderIndex.erase(it);
    std::erase_if(m_colliders, [&](const auto& owned) { return owned.get() == entry; });
}

void PhysicsScene::addBody(RigidBody& rb) {
    if (m_bodyIndex.count(&rb)) return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& entry = *owned;
    entry.rb = &rb;
    entry.sim.kind = SimObject::Kind::Body;
    entry.sim.owner = &rb.object();
    entry.sim.body = &rb;
    entry.sim.mobile = true;
    entry.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.compound.get());
    entry.body = std::make_unique<btRigidBody>(info);
    entry.body->setUserPointer(&entry.sim);
    const Transform& t = rb.transform();
    entry.lastPosition = t.position();
    entry.lastRotation = t.rotation();
    const btTransform pose = toBullet(entry.lastPosition, entry.lastRotation);
    entry.body->setWorldTransform(pose);
    entry.body->setInterpolationWorldTransform(pose);
    entry.body->setLinearVelocity(toBullet(rb.m_velocity));
    entry.body->setAngularVelocity(toBullet(rb.m_angularVelocity));
    rb.m_velocity = Vec3::zero();
    rb.m_angularVelocity = Vec3::zero();
    m_bodyIndex[&rb] = &entry;
    m_bodies.push_back(std::move(owned));
    applyBodySettings(entry);
    m_dirty = true;
}

void PhysicsScene::removeBody(RigidBody& rb) {
    BodyEntry* entry = entryOf(&rb);
    if (!entry) return;
    disconnectJoints(*entry);
    entry->vehicle.reset();
    removeFromWorld(*entry);
    for (ColliderEntry* member : entry->members) {
        member->member = nullptr;
        member->placement = Placement::None;
    }
    for (auto& collider : m_colliders)
        if (collider->follows == entry) destroyLone(*collider);
    m_bodyIndex.erase(&rb);
    std::erase(m_pullOrder, entry);
    std::erase_if(m_bodies, [&](const auto& owned) { return owned.get() == entry; });
    m_dirty = true;
}

void PhysicsScene::addCapsule(CharacterCapsule& capsule) {
    if (m_capsuleIndex.count(&capsule)) return;
    auto owned = std::make_unique<CapsuleEntry>();
    CapsuleEntry& entry = *owned;
    entry.capsule = &capsule;
    entry.sim.kind = SimObject::Kind::Capsule;
    entry.sim.owner = &capsule.object();
    entry.sim.colliders = {&capsule};
    entry.sim.mobile = true;
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setUserPointer(&entry.sim);
    entry.object->setCollisionFlags(entry.object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rebuildCapsuleShape(entry);
    entry.lastCentre = capsule.worldCenter();
    entry.object->setWorldTransform(toBullet(entry.lastCentre, Quat::identity()));
    m_world->addCollisionObject(entry.object.get(), kAllGroups, kAllGroups);
    entry.object->forceActivationState(DISABLE_DEACTIVATION);
    m_capsuleIndex[&capsule] = &entry;
    m_registered.insert(&capsule);
    m_capsules.push_back(std::move(owned));
}

void PhysicsScene::removeCapsule(CharacterCapsule& capsule) {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return;
    CapsuleEntry* entry = it->second;
    wakeTouching(*m_dispatcher, *entry->object);
    m_world->removeCollisionObject(entry->object.get());
    forgetPairs(capsule);
    m_registered.erase(&capsule);
    m_capsuleIndex.erase(it);
    std::erase_if(m_capsules, [&](const auto& owned) { return owned.get() == entry; });
}

void PhysicsScene::addWheel(WheelCollider& wheel) {
    auto entry = std::make_unique<WheelEntry>();
    entry->wheel = &wheel;
    m_wheels.push_back(std::move(entry));
    m_dirty = true;
}

void PhysicsScene::removeWheel(WheelCollider& wheel) {
    std::erase_if(m_wheels, [&](const auto& entry) { return entry->wheel == &wheel; });
    for (auto& body : m_bodies) {
        if (std::find(body->wheels.begin(), body->wheels.end(), &wheel) == body->wheels.end()) continue;
        body->vehicle.reset();
        body->wheels.clear();
    }
    m_dirty = true;
}

void PhysicsScene::addJoint(CharacterJoint& joint) {
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    m_joints.push_back(std::move(entry));
    m_dirty = true;
}

void PhysicsScene::removeJoint(CharacterJoint& joint) {
    for (auto& entry : m_joints) {
        if (entry->joint != &joint || !entry->constraint) continue;
        m_world->removeConstraint(entry->constraint.get());
        entry->a->body->activate(true);
        entry->b->body->activate(true);
    }
    std::erase_if(m_joints, [&](const auto& entry) { return entry->joint == &joint; });
}

void PhysicsScene::forgetPairs(const Collider& collider) {
    const std::uint64_t id = collider.instanceId();
    auto involves = [id](const PairKey& key) { return key.first == id || key.second == id; };
    std::erase_if(m_triggerPairs, [&](const auto& pair) { return involves(pair.first); });
    std::erase_if(m_touching, involves);
}

// ---- structure -------------------------------------------------------------

void PhysicsScene::refresh() {
    if (!m_dirty) return;
    m_dirty = false;
    for (auto& entry : m_colliders) place(*entry);
    for (auto& body : m_bodies)
        if (body->compoundDirty) rebuildCompound(*body);
    syncVehicles();
    connectJoints();
    m_pullOrder.clear();
    for (auto& body : m_bodies) {
        body->depth = depthOf(body->rb->object());
        m_pullOrder.push_back(body.get());
    }
    std::stable_sort(m_pullOrder.begin(), m_pullOrder.end(),
                     [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
}

void PhysicsScene::place(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    BodyEntry* attached = entryOf(bodyAbove(collider.object()));
    const bool trigger = collider.isTrigger;
    const bool joins = attached && !trigger && collider.shape().kind != ShapeKind::Mesh;
    entry.chain = chainOf(collider.object());
    if (joins) {
        destroyLone(entry);
        if (entry.member != attached) {
            leaveBody(entry);
            attached->members.push_back(&entry);
            attached->compoundDirty = true;
            entry.member = attached;
        }
        entry.placement = Placement::Member;
        entry.placedTrigger = false;
        return;
    }
    leaveBody(entry);
    if (entry.placement == Placement::Lone && entry.follows == attached && entry.placedTrigger == trigger) return;
    destroyLone(entry);
    createLone(entry, attached);
}

void PhysicsScene::createLone(ColliderEntry& entry, BodyEntry* follows) {
    Collider& collider = *entry.collider;
    const Transform& t = collider.transform();
    entry.placement = Placement::Lone;
    entry.follows = follows;
    entry.placedTrigger = collider.isTrigger;
    entry.builtShape = collider.shape();
    entry.builtScale = t.lossyScale();
    entry.builtCenter = collider.center;
    auto shape = buildShape(entry.builtShape, entry.builtScale);
    if (!shape) return;

    auto lone = std::make_unique<LoneObject>();
    SimObject& sim = lone->sim;
    sim.kind = SimObject::Kind::Lone;
    sim.owner = &collider.object();
    sim.body = follows ? follows->rb : nullptr;
    sim.colliders = {&collider};
    sim.trigger = collider.isTrigger;
    sim.mobile = follows != nullptr;
    lone->shape = std::move(shape);
    lone->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *lone->object;
    object.setCollisionShape(lone->shape.get());
    object.setUserPointer(&lone->sim);
    int flags = object.getCollisionFlags();
    flags |= sim.mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (sim.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    lone->position = colliderCentre(collider, t, entry.builtScale);
    lone->rotation = t.rotation();
    object.setWorldTransform(toBullet(lone->position, lone->rotation));
    m_world->addCollisionObject(&object, kAllGroups, kAllGroups);
    object.forceActivationState(sim.mobile ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    entry.lone = std::move(lone);
}

void PhysicsScene::destroyLone(ColliderEntry& entry) {
    if (entry.lone) {
        wakeTouching(*m_dispatcher, *entry.lone->object);
        m_world->removeCollisionObject(entry.lone->object.get());
    }
    entry.lone.reset();
    if (entry.placement == Placement::Lone) entry.placement = Placement::None;
    entry.follows = nullptr;
}

void PhysicsScene::leaveBody(ColliderEntry& entry) {
    BodyEntry* body = entry.member;
    if (!body) return;
    std::erase(body->members, &entry);
    for (std::size_t i = 0; i < body->children.size(); ++i) {
        if (body->children[i].entry != &entry) continue;
        body->children[i].entry = nullptr;
        body->sim.colliders[i] = nullptr;
    }
    body->compoundDirty = true;
    m_dirty = true;
    entry.member = nullptr;
    entry.placement = Placement::None;
}

void PhysicsScene::rebuildCompound(BodyEntry& body) {
    body.compoundDirty = false;
    removeFromWorld(body);
    std::sort(body.members.begin(), body.members.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
        return a->collider->instanceId() < b->collider->instanceId();
    });
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    body.children.clear();
    body.sim.colliders.clear();
    const btTransform frame = toBullet(body.rb->transform().position(), body.rb->transform().rotation());
    const btTransform toLocal = frame.inverse();
    for (ColliderEntry* member : body.members) {
        Collider& collider = *member->collider;
        const Transform& t = collider.transform();
        member->builtShape = collider.shape();
        member->builtScale = t.lossyScale();
        member->builtCenter = collider.center;
        auto shape = buildShape(member->builtShape, member->builtScale);
        if (!shape) continue;
        const btTransform local = toLocal * toBullet(colliderCentre(collider, t, member->builtScale), t.rotation());
        compound->addChildShape(local, shape.get());
        body.children.push_back({member, toVec3(local.getOrigin()), toQuat(local.getRotation())});
        body.sim.colliders.push_back(&collider);
        shapes.push_back(std::move(shape));
    }
    // The body lets go of the old compound before it and its children go.
    body.body->setCollisionShape(compound.get());
    body.compound = std::move(compound);
    body.childShapes = std::move(shapes);
    body.applied.reset();
    applyBodySettings(body);
}

void PhysicsScene::addToWorld(BodyEntry& body) {
    if (body.inWorld) return;
    m_world->addRigidBody(body.body.get(), kAllGroups, kAllGroups);
    body.inWorld = true;
}

void PhysicsScene::removeFromWorld(BodyEntry& body) {
    if (!body.inWorld) return;
    wakeTouching(*m_dispatcher, *body.body);
    m_world->removeRigidBody(body.body.get());
    body.inWorld = false;
}

void PhysicsScene::applyBodySettings(BodyEntry& entry) {
    const RigidBody& rb = *entry.rb;
    BodySettings want;
    want.mass = std::max(rb.mass, 1e-6f);
    want.drag = rb.drag;
    want.angularDrag = rb.angularDrag;
    want.step = m_step;
    want.useGravity = rb.useGravity;
    want.kinematic = rb.isKinematic;
    want.continuous = rb.continuousCollision;
    want.keepAwake = !entry.wheels.empty();
    want.constraints = rb.constraints;
    if (entry.applied && *entry.applied == want && entry.inWorld) return;

    const bool regroup = !entry.applied || entry.applied->kinematic != want.kinematic;
    if (regroup) {
        removeFromWorld(entry);
        if (want.kinematic && entry.vehicle) {
            entry.vehicle.reset();
            entry.wheels.clear();
            m_dirty = true;
        }
    }
    btRigidBody& body = *entry.body;
    const int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (want.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (entry.compound->getNumChildShapes() > 0)
            entry.compound->calculateLocalInertia(want.mass, inertia);
        else
            inertia.setValue(0.1f * want.mass, 0.1f * want.mass, 0.1f * want.mass); // a half-metre ball
        body.setCollisionFlags(flags);
        body.setMassProps(want.mass, inertia);
        body.updateInertiaTensor();
    }
    if (want.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBullet(m_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(dampingFor(want.drag, want.step), dampingFor(want.angularDrag, want.step));
    body.setLinearFactor(freeAxes(want.constraints, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ));
    body.setAngularFactor(freeAxes(want.constraints, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ));
    if (want.continuous && entry.compound->getNumChildShapes() > 0) {
        btVector3 low, high;
        entry.compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        const float half = 0.5f * std::min({size.x(), size.y(), size.z()});
        body.setCcdMotionThreshold(0.5f * half);
        body.setCcdSweptSphereRadius(0.9f * half);
    } else {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    entry.sim.dynamic = !want.kinematic;
    entry.applied = want;
    addToWorld(entry);
    if (want.kinematic || want.keepAwake)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION || regroup)
        body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

void PhysicsScene::rebuildCapsuleShape(CapsuleEntry& entry) {
    const CharacterCapsule& capsule = *entry.capsule;
    const bool inWorld = entry.object->getBroadphaseHandle() != nullptr;
    if (inWorld) m_world->removeCollisionObject(entry.object.get());
    const float radius = std::max(capsule.radius, 0.01f);
    entry.shape = std::make_unique<btCapsuleShape>(radius, std::max(capsule.height - 2.0f * radius, 0.0f));
    entry.object->setCollisionShape(entry.shape.get());
    entry.builtRadius = capsule.radius;
    entry.builtHeight = capsule.height;
    if (inWorld) {
        m_world->addCollisionObject(entry.object.get(), kAllGroups, kAllGroups);
        entry.object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsScene::connectJoints() {
    for (auto& entry : m_joints) {
        CharacterJoint& joint = *entry->joint;
        BodyEntry* a = entryOf(joint.getComponent<RigidBody>());
        BodyEntry* b = entryOf(joint.connectedBody.get());
        if (entry->constraint && entry->a == a && entry->b == b) continue;
        if (entry->constraint) m_world->removeConstraint(entry->constraint.get());
        entry->constraint.reset();
        entry->a = a;
        entry->b = b;
        if (!a || !b || a == b) continue;

        Vec3 twist = joint.axis.normalized();
        if (twist == Vec3::zero()) twist = Vec3::right();
        Vec3 swing = Vec3::projectOnPlane(joint.swingAxis, twist).normalized();
        if (swing == Vec3::zero()) swing = Vec3::perpendicular(twist);
        const Vec3 third = Vec3::cross(twist, swing);
        const btMatrix3x3 axes(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
        const btTransform poseA = toBullet(a->rb->transform().position(), a->rb->transform().rotation());
        const btTransform poseB = toBullet(b->rb->transform().position(), b->rb->transform().rotation());
        const btVector3 anchor = toBullet(joint.transform().transformPoint(joint.anchor));
        // The joint's axes are local to its own object, which is body A's.
        const btTransform frameA(axes, poseA.inverse() * anchor);
        const btTransform frameB = poseB.inverse() * (poseA * frameA);
        entry->constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
        // Bullet's first swing span turns about the frame's third axis, the second about its second.
        entry->constraint->setLimit(joint.swing2Limit * math::kDeg2Rad, joint.swing1Limit * math::kDeg2Rad,
                                    joint.twistLimit * math::kDeg2Rad);
        m_world->addConstraint(entry->constraint.get(), !joint.enableCollision);
    }
}

void PhysicsScene::disconnectJoints(const BodyEntry& body) {
    for (auto& entry : m_joints) {
        if (entry->a != &body && entry->b != &body) continue;
        if (entry->constraint) {
            m_world->removeConstraint(entry->constraint.get());
            entry->a->body->activate(true);
            entry->b->body->activate(true);
        }
        entry->constraint.reset();
        entry->a = nullptr;
        entry->b = nullptr;
    }
}

void PhysicsScene::syncVehicles() {
    for (auto& body : m_bodies) {
        std::vector<WheelCollider*> wheels;
        if (!body->rb->isKinematic)
            for (auto& entry : m_wheels)
                if (bodyAbove(entry->wheel->object()) == body->rb) wheels.push_back(entry->wheel);
        std::sort(wheels.begin(), wheels.end(),
                  [](const WheelCollider* a, const WheelCollider* b) { return a->instanceId() < b->instanceId(); });
        if (wheels == body->wheels && (wheels.empty() || body->vehicle)) continue;
        body->vehicle.reset();
        body->wheels = wheels;
        if (!wheels.empty()) body->vehicle = std::make_unique<Vehicle>(*m_queries, *body->body, body->sim, wheels);
        applyBodySettings(*body);
    }
}

// ---- stepping --------------------------------------------------------------

void PhysicsScene::step(World& world, float dt) {
    m_step = dt;
    checkColliders();
    refresh();
    pushPoses();
    m_world->stepSimulation(dt, 0, dt);
    pullPoses();
    collectEvents(world);
}

// Notices what game code changed since the last step: shapes, centres,
// scales, trigger flags, parents and joint partners.
void PhysicsScene::checkColliders() {
    for (auto& owned : m_colliders) {
        ColliderEntry& entry = *owned;
        Collider& collider = *entry.collider;
        if (entry.placement == Placement::None || collider.isTrigger != entry.placedTrigger ||
            chainChanged(collider.object(), entry.chain)) {
            m_dirty = true;
            continue;
        }
        const Vec3 scale = collider.transform().lossyScale();
        const bool reshaped = !(collider.shape() == entry.builtShape) || !(scale == entry.builtScale);
        if (entry.placement == Placement::Member) {
            if (reshaped || !(collider.center == entry.builtCenter)) {
                entry.member->compoundDirty = true;
                m_dirty = true;
            }
        } else if (reshaped) {
            BodyEntry* follows = entry.follows;
            destroyLone(entry);
            createLone(entry, follows);
        }
    }
    for (auto& joint : m_joints)
        if (joint->b != entryOf(joint->joint->connectedBody.get()) ||
            joint->a != entryOf(joint->joint->getComponent<RigidBody>()))
            m_dirty = true;
}

void PhysicsScene::pushPoses() {
    for (auto& entry : m_colliders) {
        LoneObject* lone = entry->lone.get();
        if (!lone) continue;
        const Transform& t = entry->collider->transform();
        const Vec3 position = colliderCentre(*entry->collider, t, t.lossyScale());
        const Quat rotation = t.rotation();
        if (position == lone->position && sameRotation(rotation, lone->rotation)) continue;
        lone->position = position;
        lone->rotation = rotation;
        lone->object->setWorldTransform(toBullet(position, rotation));
        m_world->updateSingleAabb(lone->object.get());
        wakeTouching(*m_dispatcher, *lone->object);
    }
    for (auto& entry : m_capsules) {
        const Vec3 centre = entry->capsule->worldCenter();
        if (centre == entry->lastCentre && entry->capsule->radius == entry->builtRadius &&
            entry->capsule->height == entry->builtHeight)
            continue;
        placeCapsule(*entry->capsule, centre);
    }
    for (auto& owned : m_bodies) {
        BodyEntry& entry = *owned;
        applyBodySettings(entry);
        btRigidBody& body = *entry.body;
        const Transform& t = entry.rb->transform();
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        bool moved = false;
        if (!(position == entry.lastPosition) || !sameRotation(rotation, entry.lastRotation)) {
            const btTransform pose = toBullet(position, rotation);
            body.setWorldTransform(pose);
            // A kinematic body keeps its previous pose there, from which Bullet works out its velocity.
            if (entry.sim.dynamic) body.setInterpolationWorldTransform(pose);
            entry.lastPosition = position;
            entry.lastRotation = rotation;
            moved = true;
        }
        // Colliders on child objects that moved within the body.
        const btTransform toLocal = toBullet(position, rotation).inverse();
        for (std::size_t i = 0; i < entry.children.size(); ++i) {
            BodyEntry::Child& child = entry.children[i];
            if (!child.entry) continue;
            const Collider& collider = *child.entry->collider;
            if (&collider.object() == &entry.rb->object()) continue;
            const Transform& ct = collider.transform();
            const btTransform local = toLocal * toBullet(colliderCentre(collider, ct, ct.lossyScale()), ct.rotation());
            const Vec3 p = toVec3(local.getOrigin());
            const Quat q = toQuat(local.getRotation());
            if (p == child.position && sameRotation(q, child.rotation)) continue;
            child.position = p;
            child.rotation = q;
            entry.compound->updateChildTransform(static_cast<int>(i), local, true);
            moved = true;
        }
        if (moved && entry.inWorld) {
            if (entry.sim.dynamic) body.activate(true);
            m_world->updateSingleAabb(&body);
        }
        entry.preStepVelocity = toVec3(body.getLinearVelocity());
        if (entry.vehicle && entry.sim.dynamic) entry.vehicle->update(m_step);
    }
}

void PhysicsScene::pullPoses() {
    for (BodyEntry* entry : m_pullOrder) {
        if (!entry->inWorld || !entry->sim.dynamic || !entry->body->isActive()) continue;
        const btTransform& pose = entry->body->getWorldTransform();
        Transform& t = entry->rb->transform();
        t.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
        entry->lastPosition = t.position();
        entry->lastRotation = t.rotation();
    }
}

// ---- callbacks -------------------------------------------------------------

Vec3 PhysicsScene::velocityOf(const Collider& collider) const {
    if (auto it = m_colliderIndex.find(&collider); it != m_colliderIndex.end()) {
        const BodyEntry* body = it->second->member ? it->second->member : it->second->follows;
        if (!body) return Vec3::zero();
        return body->sim.dynamic ? body->preStepVelocity : toVec3(body->body->getLinearVelocity());
    }
    if (auto* capsule = dynamic_cast<const CharacterCapsule*>(&collider)) return capsule->velocity();
    return Vec3::zero();
}

void PhysicsScene::collectEvents(World& world) {
    struct Touch {
        Collider* first;
        Collider* second;
        Vec3 point;
        Vec3 normal; // towards first
    };
    std::map<PairKey, std::pair<Collider*, Collider*>> overlaps;
    std::map<PairKey, Touch> touches;
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        const SimObject* a = SimObject::of(manifold->getBody0());
        const SimObject* b = SimObject::of(manifold->getBody1());
        if (!a || !b || pairExcluded(*a, *b)) continue;
        const bool trigger = a->trigger || b->trigger;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const float distance = point.getDistance();
            if (trigger ? distance >= 0.0f : distance > kTouchDistance) continue;
            Collider* ca = a->colliderAt(point.m_index0);
            Collider* cb = b->colliderAt(point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool aFirst = ca->instanceId() < cb->instanceId();
            const PairKey key =
                aFirst ? PairKey{ca->instanceId(), cb->instanceId()} : PairKey{cb->instanceId(), ca->instanceId()};
            if (trigger) {
                overlaps.try_emplace(key, aFirst ? ca : cb, aFirst ? cb : ca);
            } else if (!touches.count(key)) {
                // Bullet's normal points from the second body towards the first.
                const Vec3 towardsA = toVec3(point.m_normalWorldOnB);
                const Vec3 at = (toVec3(point.getPositionWorldOnA()) + toVec3(point.getPositionWorldOnB())) * 0.5f;
                touches.emplace(key, Touch{aFirst ? ca : cb, aFirst ? cb : ca, at, aFirst ? towardsA : -towardsA});
            }
        }
    }

    using Kind = PendingEvent::Kind;
    std::vector<PendingEvent> events;
    auto both = [&](Kind kind, Collider& first, Collider& second) {
        events.push_back({kind, Ref<Collider>(first), Ref<Collider>(second), {}});
        events.push_back({kind, Ref<Collider>(second), Ref<Collider>(first), {}});
    };
    for (const auto& [key, pair] : m_triggerPairs) {
        if (overlaps.count(key)) continue;
        Collider* first = pair->first.get();
        Collider* second = pair->second.get();
        if (first && second) both(Kind::Exit, *first, *second);
    }
    std::map<PairKey, std::unique_ptr<RefPair>> current;
    for (const auto& [key, pair] : overlaps) {
        both(m_triggerPairs.count(key) ? Kind::Stay : Kind::Enter, *pair.first, *pair.second);
        current.emplace(key, std::make_unique<RefPair>(RefPair{Ref<Collider>(pair.first), Ref<Collider>(pair.second)}));
    }
    m_triggerPairs = std::move(current);

    std::set<PairKey> touching;
    for (const auto& [key, touch] : touches) {
        touching.insert(key);
        if (m_touching.count(key)) continue;
        const Vec3 firstVelocity = velocityOf(*touch.first);
        const Vec3 secondVelocity = velocityOf(*touch.second);
        Contact onFirst{touch.second, &touch.second->transform().root().object(), secondVelocity - firstVelocity,
                        touch.point, touch.normal};
        Contact onSecond{touch.first, &touch.first->transform().root().object(), firstVelocity - secondVelocity,
                         touch.point, -touch.normal};
        events.push_back({Kind::Collision, Ref<Collider>(touch.first), Ref<Collider>(touch.second), onFirst});
        events.push_back({Kind::Collision, Ref<Collider>(touch.second), Ref<Collider>(touch.first), onSecond});
    }
    m_touching = std::move(touching);

    for (const PendingEvent& event : events) deliver(world, event);
}

// To every component of the collider's object, disabled ones too, and of its
// body's object when that is another one. Objects on their way out of the
// world hear nothing more.
void PhysicsScene::deliver(World& world, const PendingEvent& event) {
    Collider* self = event.self.get();
    if (!self || !registered(self) || !registered(event.other.get())) return;
    if (self->object().destroyPending() || event.other->object().destroyPending()) return;
    std::vector<Ref<SceneObject>> targets{Ref<SceneObject>(self->object())};
    if (RigidBody* body = bodyAbove(self->object()); body && &body->object() != &self->object())
        targets.emplace_back(body->object());
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* object = target.get();
        if (!object) continue;
        std::vector<Ref<Component>> receivers;
        for (Component* component : object->getComponents<Component>()) receivers.emplace_back(component);
        for (const Ref<Component>& receiver : receivers) {
            Component* component = receiver.get();
            Collider* other = event.other.get();
            if (!component) continue;
            if (!other) return;
            switch (event.kind) {
            case PendingEvent::Kind::Enter:
                world.guarded(*component, "onTriggerEnter", [&] { component->onTriggerEnter(*other); });
                break;
            case PendingEvent::Kind::Stay:
                world.guarded(*component, "onTriggerStay", [&] { component->onTriggerStay(*other); });
                break;
            case PendingEvent::Kind::Exit:
                world.guarded(*component, "onTriggerExit", [&] { component->onTriggerExit(*other); });
                break;
            case PendingEvent::Kind::Collision:
                world.guarded(*component, "onCollision", [&] { component->onCollision(event.contact); });
                break;
            }
        }
    }
}

// ---- rigid bodies ----------------------------------------------------------

bool PhysicsScene::simulated(const RigidBody& body) const { return entryOf(&body) != nullptr; }

Vec3 PhysicsScene::velocity(const RigidBody& body) const { return toVec3(requireBody(body).body->getLinearVelocity()); }

void PhysicsScene::setVelocity(RigidBody& body, Vec3 velocity) {
    btRigidBody& b = *requireBody(body).body;
    b.setLinearVelocity(toBullet(velocity));
    b.activate(true);
}

Vec3 PhysicsScene::angularVelocity(const RigidBody& body) const {
    return toVec3(requireBody(body).body->getAngularVelocity());
}

void PhysicsScene::setAngularVelocity(RigidBody& body, Vec3 velocity) {
    btRigidBody& b = *requireBody(body).body;
    b.setAngularVelocity(toBullet(velocity));
    b.activate(true);
}

void PhysicsScene::addForce(RigidBody& body, Vec3 force, ForceMode mode) {
    BodyEntry& entry = requireBody(body);
    if (!entry.sim.dynamic) return;
    btRigidBody& b = *entry.body;
    const btVector3 f = toBullet(force);
    const float mass = 1.0f / b.getInvMass();
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * mass); break;
    }
    b.activate(true);
}

void PhysicsScene::addForceAtPosition(RigidBody& body, Vec3 force, Vec3 position, ForceMode mode) {
    BodyEntry& entry = requireBody(body);
    if (!entry.sim.dynamic) return;
    btRigidBody& b = *entry.body;
    const btVector3 f = toBullet(force);
    const btVector3 arm = toBullet(position) - b.getCenterOfMassPosition();
    const float mass = 1.0f / b.getInvMass();
    switch (mode) {
    case ForceMode::Force: b.applyForce(f, arm); break;
    case ForceMode::Acceleration: b.applyForce(f * mass, arm); break;
    case ForceMode::Impulse: b.applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * mass, arm); break;
    }
    b.activate(true);
}

void PhysicsScene::addTorque(RigidBody& body, Vec3 torque, ForceMode mode) {
    BodyEntry& entry = requireBody(body);
    if (!entry.sim.dynamic) return;
    btRigidBody& b = *entry.body;
    const btVector3 t = toBullet(torque) * b.getAngularFactor();
    switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration: b.setAngularVelocity(b.getAngularVelocity() + t * m_step); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    b.activate(true);
}

void PhysicsScene::teleport(RigidBody& body, Vec3 position, Quat rotation) {
    BodyEntry& entry = requireBody(body);
    Transform& t = body.transform();
    t.setPositionAndRotation(position, rotation);
    entry.lastPosition = t.position();
    entry.lastRotation = t.rotation();
    const btTransform pose = toBullet(entry.lastPosition, entry.lastRotation);
    entry.body->setWorldTransform(pose);
    entry.body->setInterpolationWorldTransform(pose);
    if (entry.inWorld) {
        entry.body->activate(true);
        m_world->updateSingleAabb(entry.body.get());
    }
}

bool PhysicsScene::sleeping(const RigidBody& body) const {
    return requireBody(body).body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::wakeUp(RigidBody& body) { requireBody(body).body->activate(true); }

void PhysicsScene::sleep(RigidBody& body) {
    BodyEntry& entry = requireBody(body);
    if (!entry.sim.dynamic || entry.applied->keepAwake) return;
    entry.body->setLinearVelocity(btVector3(0, 0, 0));
    entry.body->setAngularVelocity(btVector3(0, 0, 0));
    entry.body->setActivationState(ISLAND_SLEEPING);
}

// ---- colliders, capsules, wheels, joints -----------------------------------

std::optional<Bounds> PhysicsScene::colliderBounds(const Collider& collider) {
    refresh();
    btVector3 low, high;
    if (auto it = m_colliderIndex.find(&collider); it != m_colliderIndex.end()) {
        const ColliderEntry& entry = *it->second;
        if (entry.lone) {
            const btCollisionObject& object = *entry.lone->object;
            object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
            return Bounds::fromMinMax(toVec3(low), toVec3(high));
        }
        if (BodyEntry* body = entry.member) {
            for (std::size_t i = 0; i < body->children.size(); ++i) {
                if (body->children[i].entry != &entry) continue;
                const int index = static_cast<int>(i);
                const btTransform pose = body->body->getWorldTransform() * body->compound->getChildTransform(index);
                body->compound->getChildShape(index)->getAabb(pose, low, high);
                return Bounds::fromMinMax(toVec3(low), toVec3(high));
            }
        }
        return std::nullopt;
    }
    if (auto* capsule = dynamic_cast<const CharacterCapsule*>(&collider)) {
        auto it = m_capsuleIndex.find(capsule);
        if (it == m_capsuleIndex.end()) return std::nullopt;
        const btCollisionObject& object = *it->second->object;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        return Bounds::fromMinMax(toVec3(low), toVec3(high));
    }
    return std::nullopt;
}

bool PhysicsScene::simulated(const CharacterCapsule& capsule) const { return m_capsuleIndex.count(&capsule) != 0; }

const SimObject* PhysicsScene::capsuleObject(const CharacterCapsule& capsule) const {
    auto it = m_capsuleIndex.find(&capsule);
    return it == m_capsuleIndex.end() ? nullptr : &it->second->sim;
}

const btConvexShape* PhysicsScene::capsuleShape(const CharacterCapsule& capsule) const {
    auto it = m_capsuleIndex.find(&capsule);
    return it == m_capsuleIndex.end() ? nullptr : it->second->shape.get();
}

void PhysicsScene::placeCapsule(CharacterCapsule& capsule, Vec3 centre) {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return;
    CapsuleEntry& entry = *it->second;
    if (capsule.radius != entry.builtRadius || capsule.height != entry.builtHeight) rebuildCapsuleShape(entry);
    entry.lastCentre = centre;
    entry.object->setWorldTransform(toBullet(centre, Quat::identity()));
    m_world->updateSingleAabb(entry.object.get());
}

std::vector<Penetration> PhysicsScene::capsulePenetrations(const CharacterCapsule& capsule,
                                                           const QueryFilter& filter) const {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return {};
    return m_queries->penetrations(*it->second->object, filter);
}

std::optional<WheelState> PhysicsScene::wheelState(const WheelCollider& wheel) const {
    for (const auto& body : m_bodies)
        if (body->vehicle && std::find(body->wheels.begin(), body->wheels.end(), &wheel) != body->wheels.end())
            return body->vehicle->state(wheel, m_step);
    return std::nullopt;
}

bool PhysicsScene::jointConnected(const CharacterJoint& joint) const {
    for (const auto& entry : m_joints)
        if (entry->joint == &joint) return entry->constraint != nullptr;
    return false;
}

} // namespace engine::physics
