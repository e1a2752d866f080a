/*
 * Keeps a Bullet world in step with the scene's colliders, rigid bodies, character capsules,
 * wheels and joints. The add methods create heap-allocated entries whose addresses Bullet and the
 * indexes hold, so an entry has to leave the world and the indexes before it is freed. Changes
 * that affect how things are placed or connected mostly just raise m_dirty, and refresh() runs
 * before a step or a query uses the world. A step runs queued capsule moves, pushes changed
 * transforms into Bullet, simulates, pulls the poses of moving bodies back and then updates
 * contacts. The last pose seen is stored on both the way in and the way out, which is how a move
 * by game code is told from one by the simulation.
 */
#include "engine/physics/bullet/PhysicsScene.h"

#include "engine/core/WorkerPool.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/CollisionFilters.h"
#include "engine/physics/bullet/SceneEntries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <thread>

namespace engine::physics {
namespace {

// Exact comparison, with no tolerance. A quaternion and its negation count as different although
// they turn alike, which costs the callers no more than a needless push.
bool sameRotation(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Compares the ancestors of the object, nearest parent first, with the recorded list. The recorded
// pointers are compared but not followed, so a parent destroyed since then does no harm here.
bool chainChanged(const SceneObject& object, const std::vector<const Transform*>& chain) {
    std::size_t i = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent(), ++i)
        if (i >= chain.size() || chain[i] != t) return true;
    // Catches a chain that got shorter: with two recorded parents and only the first one left, the
    // loop ends at i = 1, which is not 2.
    return i != chain.size();
}

} // namespace

// ---- life ------------------------------------------------------------------

PhysicsScene::PhysicsScene() {
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<FilteringDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    // Pairs are found once per step instead of at every move of an object:
    // capsules move many times between steps and only the step reads pairs.
    m_broadphase->m_deferedcollide = true;
    // The pair cache keeps a plain pointer to the filter. With a filter set, Bullet asks it
    // instead of testing group and mask bits.
    m_pairFilter = std::make_unique<PairFilter>();
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_pairFilter.get());
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these four parts and owns none of them, so they have to
    // outlive it.
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get());
    m_world->setGravity(toBullet(m_gravity));
    // Static objects are updated by hand when they move.
    m_world->setForceUpdateAllAabbs(false);
    m_queries = std::make_unique<PhysicsQueries>(*m_world);
}

// Takes things down in order of dependence: constraints refer to bodies, and the world holds plain
// pointers to the objects. So everything leaves the world first, then the entries are freed, then
// the queries that refer to the world, and the world last.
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

// Finds the nearest usable body, starting at the object itself. A disabled body is passed over and
// the search goes on upwards, so a collider under a disabled body may belong to an enabled one
// higher up.
RigidBody* PhysicsScene::bodyAbove(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (RigidBody* body = t->object().getComponent<RigidBody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

// The tolerant lookup: a null or unregistered body gives null. Code that has to work before a body
// is registered or after it is gone uses this one.
BodyEntry* PhysicsScene::entryOf(const RigidBody* body) const {
    if (!body) return nullptr;
    auto it = m_bodyIndex.find(body);
    return it == m_bodyIndex.end() ? nullptr : it->second;
}

// The strict lookup: at() throws for a body that is not registered. The force, velocity, teleport
// and sleep methods go through here, so callers check simulated() first if in doubt.
BodyEntry& PhysicsScene::requireBody(const RigidBody& body) const { return *m_bodyIndex.at(&body); }

void PhysicsScene::setGravity(Vec3 gravity) {
    m_gravity = gravity;
    m_world->setGravity(toBullet(gravity));
    for (auto& body : m_bodies)
        if (body->inWorld && body->sim.dynamic) body->body->activate(true);
}

// Not const, because refresh() may have to bring the world up to date before anyone reads it.
const PhysicsQueries& PhysicsScene::queries() {
    refresh();
    return *m_queries;
}

// ---- registration ----------------------------------------------------------

void PhysicsScene::addCollider(Collider& collider) {
    if (m_colliderIndex.count(&collider)) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    // The index holds a plain pointer to the entry. It stays good when m_colliders grows, since
    // the vector moves the unique_ptr and not the entry.
    m_colliderIndex[&collider] = entry.get();
    m_contacts.track(collider);
    m_colliders.push_back(std::move(entry));
    m_dirty = true;
}

// The entry is detached from its body and its own Bullet object while it is still alive; erasing
// it from m_colliders comes last because that frees it.
void PhysicsScene::removeCollider(Collider& collider) {
    auto it = m_colliderIndex.find(&collider);
    if (it == m_colliderIndex.end()) return;
    ColliderEntry* entry = it->second;
    leaveBody(*entry);
    destroyLone(*entry);
    m_contacts.forget(collider);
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
    // The body starts with mass 0 and an empty compound shape. Its settings are applied at the
    // end, once it is posed and indexed.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.compound.get());
    entry.body = std::make_unique<btRigidBody>(info);
    // Leads from the Bullet object back to the SimObject. The address holds for as long as the
    // entry does, as the entry lives on the heap.
    entry.body->setUserPointer(&entry.sim);
    const Transform& t = rb.transform();
    entry.lastPosition = t.position();
    entry.lastRotation = t.rotation();
    const btTransform pose = toBullet(entry.lastPosition, entry.lastRotation);
    entry.body->setWorldTransform(pose);
    entry.body->setInterpolationWorldTransform(pose);
    // Velocities set on the component before it was simulated are handed to Bullet, then cleared
    // there, so they are not applied a second time if the body is added again.
    entry.body->setLinearVelocity(toBullet(rb.m_velocity));
    entry.body->setAngularVelocity(toBullet(rb.m_angularVelocity));
    rb.m_velocity = Vec3::zero();
    rb.m_angularVelocity = Vec3::zero();
    m_bodyIndex[&rb] = &entry;
    m_bodies.push_back(std::move(owned));
    applyBodySettings(entry);
    m_dirty = true;
}

// Joints and the vehicle refer to the Bullet body, so they go before it does. The order below also
// clears every plain pointer to the entry before the entry is freed.
void PhysicsScene::removeBody(RigidBody& rb) {
    BodyEntry* entry = entryOf(&rb);
    if (!entry) return;
    disconnectJoints(*entry);
    entry->vehicle.reset();
    removeFromWorld(*entry);
    // Member colliders outlive the body. Placement::None marks them as homeless, which
    // checkColliders answers by raising m_dirty.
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
    // Kinematic: the capsule is placed by code, and the solver pushes others away from it but
    // never moves it.
    entry.object->setCollisionFlags(entry.object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Shape and pose have to be set before the object is added, because Bullet works out its
    // bounding box and broadphase entry from them at that moment.
    rebuildCapsuleShape(entry);
    entry.lastCentre = capsule.worldCenter();
    entry.object->setWorldTransform(toBullet(entry.lastCentre, Quat::identity()));
    // All groups on both sides, since the pair filter decides what may collide.
    m_world->addCollisionObject(entry.object.get(), kAllGroups, kAllGroups);
    // Bullet skips a pair when neither object is active. A capsule that fell asleep would lose its
    // contacts with static and sleeping objects.
    entry.object->forceActivationState(DISABLE_DEACTIVATION);
    m_capsuleIndex[&capsule] = &entry;
    m_contacts.track(capsule);
    m_capsules.push_back(std::move(owned));
}

void PhysicsScene::removeCapsule(CharacterCapsule& capsule) {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return;
    CapsuleEntry* entry = it->second;
    // Has to come before the removal, which drops the object's contacts and with them the means of
    // finding what touched it.
    wakeTouching(*m_dispatcher, *entry->object);
    m_world->removeCollisionObject(entry->object.get());
    m_contacts.forget(capsule);
    m_capsuleIndex.erase(it);
    std::erase_if(m_capsules, [&](const auto& owned) { return owned.get() == entry; });
    std::erase_if(m_queuedMoves, [&](const QueuedMove& queued) { return queued.capsule == &capsule; });
    // Erasing shifts the later moves down, so each stored index is written again. With A, B and C
    // at 0, 1 and 2, removing B leaves C at 1. The removed capsule's own move is already out,
    // otherwise at() would throw for it.
    for (std::size_t i = 0; i < m_queuedMoves.size(); ++i)
        m_capsuleIndex.at(m_queuedMoves[i].capsule)->queuedMove = static_cast<int>(i);
}

void PhysicsScene::addWheel(WheelCollider& wheel) {
    auto entry = std::make_unique<WheelEntry>();
    entry->wheel = &wheel;
    m_wheels.push_back(std::move(entry));
    m_dirty = true;
}

// A vehicle that used the wheel is dropped whole, along with the list of its other wheels. Until a
// vehicle exists again, wheelState() returns nothing for those wheels too.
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
        // A constraint exists only between two connected bodies, so a and b can be used below
        // without a null check. Both are woken because a sleeping body would stay hanging where
        // the joint had held it.
        if (entry->joint != &joint || !entry->constraint) continue;
        m_world->removeConstraint(entry->constraint.get());
        entry->a->body->activate(true);
        entry->b->body->activate(true);
    }
    std::erase_if(m_joints, [&](const auto& entry) { return entry->joint == &joint; });
}

// ---- stepping --------------------------------------------------------------

void PhysicsScene::step(World& world, float dt) {
    // Stored first, because vehicles, wheel states and addTorque() read the step length from here.
    m_step = dt;
    // Runs ahead of refresh(), so that whatever it finds out of date is already marked when
    // refresh() runs.
    checkColliders();
    refresh();
    // Moves come before pushPoses(), so transforms that change as capsules land still reach Bullet
    // in this step.
    runQueuedMoves(dt);
    pushPoses();
    // With zero substeps Bullet takes a single step of exactly dt instead of saving time up for
    // fixed steps. The poses pulled next are therefore simulated ones, not interpolated.
    m_world->stepSimulation(dt, 0, dt);
    pullPoses();
    // Comes after pullPoses(), so the transforms already hold the new poses when contacts are
    // handled.
    m_contacts.update(world, *m_dispatcher, [this](const Collider& collider) { return velocityOf(collider); });
}

// Notices what game code changed since the last step: shapes, centres,
// scales, trigger flags, parents and joint partners.
void PhysicsScene::checkColliders() {
    for (auto& owned : m_colliders) {
        ColliderEntry& entry = *owned;
        Collider& collider = *entry.collider;
        // Any of these can put the collider in a different place altogether, so its shape is not
        // looked at; the whole placement is due again.
        if (entry.placement == Placement::None || collider.isTrigger != entry.placedTrigger ||
            chainChanged(collider.object(), entry.chain)) {
            m_dirty = true;
            continue;
        }
        const Vec3 scale = collider.transform().lossyScale();
        const bool reshaped = !(collider.shape() == entry.builtShape) || !(scale == entry.builtScale);
        // A member's shape and offset are baked into the compound it shares, so a change marks the
        // compound. A collider with its own object is rebuilt at once for the same body; its
        // centre is not tested here because pushPoses() works it out anew each step.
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
    // entryOf() gives null for a missing partner, so this notices a body that was swapped and also
    // one that became simulated or went away since the joint was connected.
    for (auto& joint : m_joints)
        if (joint->b != entryOf(joint->joint->connectedBody.get()) ||
            joint->a != entryOf(joint->joint->getComponent<RigidBody>()))
            m_dirty = true;
}

// Copies what game code moved since the last step into Bullet and leaves the rest alone, so
// resting objects can stay asleep. Bounding boxes are updated by hand, as the world does not
// refresh those of inactive objects.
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
        // Nothing rests on a trigger.
        if (!lone->sim.trigger) wakeTouching(*m_dispatcher, *lone->object);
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
            // A collider on the body's own object cannot shift relative to it except through its
            // centre or scale, and checkColliders() watches those.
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
        // Remembered for velocityOf(): after the step the solver has already changed the velocity
        // a body had when it struck something.
        entry.preStepVelocity = toVec3(body.getLinearVelocity());
        // Runs once the pose and the child shapes are up to date, and before the simulation step.
        if (entry.vehicle && entry.sim.dynamic) entry.vehicle->update(m_step);
    }
}

void PhysicsScene::pullPoses() {
    for (BodyEntry* entry : m_pullOrder) {
        if (!entry->inWorld || !entry->sim.dynamic || !entry->body->isActive()) continue;
        const btTransform& pose = entry->body->getWorldTransform();
        Transform& t = entry->rb->transform();
        t.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
        // Read back rather than copied from Bullet: going through a parent transform can round the
        // values, and the exact comparison in pushPoses() would take the difference for a move by
        // game code.
        entry->lastPosition = t.position();
        entry->lastRotation = t.rotation();
    }
}

// The velocity to report for a contact. Dynamic bodies give the one from before the step; for
// kinematic ones Bullet derives it from their poses during the step, so the current value is
// right. Colliders without a body stand still.
Vec3 PhysicsScene::velocityOf(const Collider& collider) const {
    if (auto it = m_colliderIndex.find(&collider); it != m_colliderIndex.end()) {
        const BodyEntry* body = it->second->member ? it->second->member : it->second->follows;
        if (!body) return Vec3::zero();
        return body->sim.dynamic ? body->preStepVelocity : toVec3(body->body->getLinearVelocity());
    }
    if (auto* capsule = dynamic_cast<const CharacterCapsule*>(&collider)) return capsule->velocity();
    return Vec3::zero();
}
// ---- rigid bodies ----------------------------------------------------------

bool PhysicsScene::simulated(const RigidBody& body) const { return entryOf(&body) != nullptr; }

Vec3 PhysicsScene::velocity(const RigidBody& body) const { return toVec3(requireBody(body).body->getLinearVelocity()); }

void PhysicsScene::setVelocity(RigidBody& body, Vec3 velocity) {
    btRigidBody& b = *requireBody(body).body;
    b.setLinearVelocity(toBullet(velocity));
    // Without waking it, a sleeping body would not move despite its new velocity.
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

// Ignored for bodies that are not dynamic, which also keeps the division by the inverse mass away
// from zero. The two modes that disregard mass multiply by it, and Bullet divides it out again: an
// acceleration of 2 on a mass of 5 becomes a force of 10.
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
    // Bullet wants the point of attack relative to the centre of mass, in world axes. The further
    // the force's line passes from that centre, the more it turns the body.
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
    // The angular factor removes the turn about locked axes. It matters most for the modes below
    // that set the angular velocity directly.
    const btVector3 t = toBullet(torque) * b.getAngularFactor();
    switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    // Applied at once using the length of the latest step, instead of being gathered until the
    // next one. This avoids multiplying by the inertia: 10 over a step of 0.02 adds 0.2.
    case ForceMode::Acceleration: b.setAngularVelocity(b.getAngularVelocity() + t * m_step); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    b.activate(true);
}

// Moves the transform and the Bullet body together and stores the pose as seen, so pushPoses()
// does not count it as another move. The interpolation pose is set too, so nothing is left of the
// old place. Velocities are kept.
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
    // A body that merely wants to sleep still counts as awake.
    return requireBody(body).body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::wakeUp(RigidBody& body) { requireBody(body).body->activate(true); }

void PhysicsScene::sleep(RigidBody& body) {
    BodyEntry& entry = requireBody(body);
    if (!entry.sim.dynamic || entry.applied->keepAwake) return;
    // Cleared so that the body does not resume its old motion when something wakes it.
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
                // A child's pose is kept relative to the body, so the two are combined to get it
                // in the world.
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

// Null for a capsule that is not simulated. The result can serve as QueryFilter::ignore, so that a
// capsule does not find itself.
const SimObject* PhysicsScene::capsuleObject(const CharacterCapsule& capsule) const {
    auto it = m_capsuleIndex.find(&capsule);
    return it == m_capsuleIndex.end() ? nullptr : &it->second->sim;
}

const btConvexShape* PhysicsScene::capsuleShape(const CharacterCapsule& capsule) const {
    auto it = m_capsuleIndex.find(&capsule);
    return it == m_capsuleIndex.end() ? nullptr : it->second->shape.get();
}

// Moves the Bullet object alone; the component's transform is not touched. Capsules stay upright
// whatever the rotation of their object, hence the identity.
void PhysicsScene::placeCapsule(CharacterCapsule& capsule, Vec3 centre) {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return;
    CapsuleEntry& entry = *it->second;
    if (capsule.radius != entry.builtRadius || capsule.height != entry.builtHeight) rebuildCapsuleShape(entry);
    entry.lastCentre = centre;
    entry.object->setWorldTransform(toBullet(centre, Quat::identity()));
    m_world->updateSingleAabb(entry.object.get());
}

void PhysicsScene::fitCapsuleShape(CharacterCapsule& capsule) {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return;
    CapsuleEntry& entry = *it->second;
    if (capsule.radius != entry.builtRadius || capsule.height != entry.builtHeight) rebuildCapsuleShape(entry);
}

// One move per capsule and step. A second call replaces the velocity but keeps the place in the
// queue: after A, B, A the order is still A, then B, with A's newer velocity.
void PhysicsScene::queueMove(CharacterCapsule& capsule, Vec3 velocity) {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return;
    CapsuleEntry& entry = *it->second;
    if (entry.queuedMove >= 0) {
        m_queuedMoves[static_cast<std::size_t>(entry.queuedMove)].velocity = velocity;
        return;
    }
    entry.queuedMove = static_cast<int>(m_queuedMoves.size());
    m_queuedMoves.push_back({&capsule, velocity});
}

// A few: the moves of a step are short, and the machine has other work.
int PhysicsScene::defaultMoveHelpers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // Leaves a core for the calling thread: 2 cores give 1 helper, 8 give 3. An unknown count is
    // reported as 0, and the resulting -1 is raised to 0.
    return std::clamp(cores - 1, 0, 3);
}

void PhysicsScene::setMoveHelpers(int helpers) {
    helpers = std::max(helpers, 0);
    if (helpers == m_moveHelpers) return;
    m_moveHelpers = helpers;
    // The pool has a fixed size, so it is dropped here and made anew by the next step that needs
    // one. With 0 helpers the moves run on the calling thread.
    m_workers.reset();
}

// Falls one by one, the recoveries and slides all at once against the world
// as it stands, then every capsule lands in the order it was queued.
void PhysicsScene::runQueuedMoves(float dt) {
    if (m_queuedMoves.empty()) return;
    const std::vector<QueuedMove> moves = std::move(m_queuedMoves);
    m_queuedMoves.clear();
    // Reset before anything lands, so that a move queued meanwhile starts a new entry for the next
    // step instead of indexing the emptied queue.
    for (const QueuedMove& move : moves) m_capsuleIndex.at(move.capsule)->queuedMove = -1;
    struct Plan {
        Vec3 start;
        Vec3 displacement;
        bool grounded = false;
        CapsuleMove result;
    };
    std::vector<Plan> plans(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        CharacterCapsule& capsule = *moves[i].capsule;
        Plan& plan = plans[i];
        plan.displacement = capsule.simpleDisplacement(moves[i].velocity, m_gravity, dt);
        plan.start = capsule.worldCenter();
        plan.grounded = capsule.isGrounded();
        // Done here, one at a time, because it may replace a shape, and the slides below read the
        // world from several threads.
        fitCapsuleShape(capsule);
    }
    // Each call writes to its own plan and otherwise reads, so no lock is needed. Since nothing
    // lands until later, two capsules heading for the same spot each see the other where it
    // started.
    auto slide = [&](std::size_t i) {
        Plan& plan = plans[i];
        if (plan.displacement == Vec3::zero()) return;
        const CapsuleMover mover(*this, *moves[i].capsule, plan.grounded);
        plan.result = mover.move(plan.start, plan.displacement);
    };
    if (m_moveHelpers > 0) {
        if (!m_workers) m_workers = std::make_unique<WorkerPool>(m_moveHelpers);
        m_workers->run(plans.size(), slide);
    } else {
        for (std::size_t i = 0; i < plans.size(); ++i) slide(i);
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        CharacterCapsule& capsule = *moves[i].capsule;
        if (plans[i].displacement == Vec3::zero())
            capsule.standStill();
        else
            capsule.land(*this, plans[i].start, plans[i].result);
    }
}

// Tests the capsule's shape at any centre without moving the capsule. It goes straight to
// m_queries and skips refresh(), so the world is left as it is. The probe is a separate object, so
// the filter has to leave out the capsule's own one.
std::vector<Penetration> PhysicsScene::capsulePenetrations(const CharacterCapsule& capsule, Vec3 centre,
                                                           const QueryFilter& filter) const {
    auto it = m_capsuleIndex.find(&capsule);
    if (it == m_capsuleIndex.end()) return {};
    btCollisionObject probe;
    probe.setCollisionShape(it->second->shape.get());
    probe.setWorldTransform(toBullet(centre, Quat::identity()));
    return m_queries->penetrations(probe, filter);
}

// Empty while the wheel belongs to no built vehicle, for example just after another wheel of the
// same body was removed.
std::optional<WheelState> PhysicsScene::wheelState(const WheelCollider& wheel) const {
    for (const auto& body : m_bodies)
        if (body->vehicle && std::find(body->wheels.begin(), body->wheels.end(), &wheel) != body->wheels.end())
            return body->vehicle->state(wheel, m_step);
    return std::nullopt;
}

// A registered joint can still lack a constraint, so this is false both for unknown joints and for
// ones not connected yet.
bool PhysicsScene::jointConnected(const CharacterJoint& joint) const {
    for (const auto& entry : m_joints)
        if (entry->joint == &joint) return entry->constraint != nullptr;
    return false;
}

} // namespace engine::physics
