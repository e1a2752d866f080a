/*
 * Builds the Bullet side of the physics scene from the registered components and keeps the two in
 * step. A refresh settles where each collider belongs, in the compound of the body above it or in
 * a collision object of its own, and then rebuilds the compounds whose membership changed.
 * Vehicles, joints and the parents-first pull order come after that, since they work on the
 * finished bodies. Pending work travels in two flags, compoundDirty on a body and m_dirty on the
 * scene, while the settings last given to Bullet are remembered so that an unchanged body costs
 * one comparison.
 */
#include "engine/physics/bullet/PhysicsScene.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/CollisionFilters.h"
#include "engine/physics/bullet/SceneEntries.h"
#include "engine/physics/bullet/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

// How the Bullet objects are built from the registered components: lone
// objects and compounds for colliders, body settings, capsule shapes, joints
// and vehicles.

namespace engine::physics {
namespace {

// Nearest parent first and root last, without the object's own transform; a root object gives an
// empty chain.
std::vector<const Transform*> chainOf(const SceneObject& object) {
    std::vector<const Transform*> chain;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) chain.push_back(t);
    return chain;
}

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Bullet damps by (1 - d)^dt per step; drag slows by 1 / (1 + drag dt).
float dampingFor(float drag, float step) {
    // Solves (1 - d)^step = 1 / (1 + drag * step) for d. With drag 1 and step 0.02, perStep is
    // about 0.980, its 50th power about 0.372, and d about 0.628. The early return also keeps a
    // zero step out of the division.
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

// Bullet multiplies a body's velocity changes by these factors, so 0 blocks an axis and 1 leaves
// it free.
btVector3 freeAxes(Freeze set, Freeze x, Freeze y, Freeze z) {
    return btVector3(frozen(set, x) ? 0.0f : 1.0f, frozen(set, y) ? 0.0f : 1.0f, frozen(set, z) ? 0.0f : 1.0f);
}

} // namespace

void PhysicsScene::refresh() {
    if (!m_dirty) return;
    // Cleared before the passes, because leaveBody and applyBodySettings may raise it again and
    // that request has to survive until the next refresh.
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
    // A child's world pose depends on its parent's, so shallower bodies come first; the stable
    // sort keeps registration order among bodies of equal depth.
    std::stable_sort(m_pullOrder.begin(), m_pullOrder.end(),
                     [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
}

void PhysicsScene::place(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    BodyEntry* attached = entryOf(bodyAbove(collider.object()));
    const bool trigger = collider.isTrigger;
    // Triggers and meshes stay out of compounds even below a body; they become lone objects that
    // follow it.
    const bool joins = attached && !trigger && collider.shape().kind != ShapeKind::Mesh;
    entry.chain = chainOf(collider.object());
    if (joins) {
        destroyLone(entry);
        // A collider that is already in the right compound changes nothing here, so the compound
        // is not rebuilt for it.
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
    // Tests the placement and not the lone object, so a collider that yielded no shape is not
    // built again on every refresh. One that just left a body has placement None and goes on to
    // createLone.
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
    // The placement and built values are already recorded, so a shapeless collider still counts as
    // placed, with lone left null.
    if (!shape) return;

    auto lone = std::make_unique<LoneObject>();
    SimObject& sim = lone->sim;
    sim.kind = SimObject::Kind::Lone;
    sim.owner = &collider.object();
    sim.body = follows ? follows->rb : nullptr;
    sim.colliders = {&collider};
    sim.trigger = collider.isTrigger;
    sim.mobile = follows != nullptr;
    sim.characterSense = collider.isTrigger && collider.object().getComponent<CharacterCapsule>() != nullptr;
    lone->shape = std::move(shape);
    lone->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *lone->object;
    object.setCollisionShape(lone->shape.get());
    // Bullet keeps raw pointers to the shape and to sim. Both live in or under the heap-allocated
    // LoneObject, so their addresses survive the move into the entry.
    object.setUserPointer(&lone->sim);
    int flags = object.getCollisionFlags();
    flags |= sim.mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (sim.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    lone->position = colliderCentre(collider, t, entry.builtScale);
    lone->rotation = t.rotation();
    object.setWorldTransform(toBullet(lone->position, lone->rotation));
    m_world->addCollisionObject(&object, kAllGroups, kAllGroups);
    // Bullet normally skips a pair when both sides are inactive, so a follower has to stay active
    // to meet sleeping bodies. A static object can sleep, since an awake body still collides with
    // it.
    object.forceActivationState(sim.mobile ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    entry.lone = std::move(lone);
}

void PhysicsScene::destroyLone(ColliderEntry& entry) {
    if (entry.lone) {
        // Waking comes first because it finds the neighbours through contact manifolds, which go
        // away with the object.
        wakeTouching(*m_dispatcher, *entry.lone->object);
        m_world->removeCollisionObject(entry.lone->object.get());
    }
    entry.lone.reset();
    // place() also calls this for colliders that are already members, whose placement must stay as
    // it is.
    if (entry.placement == Placement::Lone) entry.placement = Placement::None;
    entry.follows = nullptr;
}

void PhysicsScene::leaveBody(ColliderEntry& entry) {
    BodyEntry* body = entry.member;
    if (!body) return;
    std::erase(body->members, &entry);
    // The slots are emptied, not erased: until the rebuild the old compound still has its shape
    // there, and child indices must keep matching these two lists.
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
    // Sorting by instance id makes the child order independent of the order in which colliders
    // joined.
    std::sort(body.members.begin(), body.members.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
        return a->collider->instanceId() < b->collider->instanceId();
    });
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    body.children.clear();
    body.sim.colliders.clear();
    const btTransform frame = toBullet(body.rb->transform().position(), body.rb->transform().rotation());
    // Child poses are relative to the body: with an unrotated body at (5, 0, 0), a collider
    // centred at (5, 1, 0) becomes a child at (0, 1, 0).
    const btTransform toLocal = frame.inverse();
    for (ColliderEntry* member : body.members) {
        Collider& collider = *member->collider;
        const Transform& t = collider.transform();
        member->builtShape = collider.shape();
        member->builtScale = t.lossyScale();
        member->builtCenter = collider.center;
        auto shape = buildShape(member->builtShape, member->builtScale);
        // A shapeless member gets no child, so children can be shorter than members; children,
        // sim.colliders and the compound still share one index.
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
    // Forgetting the applied settings stops applyBodySettings from returning early; it must
    // recompute inertia for the new shapes and put the body back in the world.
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
    // Bullet takes mass 0 to mean immovable, so a dynamic body gets at least a tiny mass.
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

    // True the first time and on a switch between kinematic and dynamic. The body is then taken
    // out, so that it re-enters the world with its new flags.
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
        // setMassProps marks a massless body as static, so the flags are written after it and
        // leave just the kinematic one.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // A body without shapes still needs inertia to turn. A solid ball has 0.4 * m * r^2, which
        // for r = 0.5 is 0.1 * m, so mass 10 gives 1 on each axis.
        btVector3 inertia(0, 0, 0);
        if (entry.compound->getNumChildShapes() > 0)
            entry.compound->calculateLocalInertia(want.mass, inertia);
        else
            inertia.setValue(0.1f * want.mass, 0.1f * want.mass, 0.1f * want.mass); // a half-metre ball
        body.setCollisionFlags(flags);
        body.setMassProps(want.mass, inertia);
        body.updateInertiaTensor();
    }
    // addRigidBody gives a dynamic body the world's gravity unless this flag is set, so the flag
    // must be right before addToWorld. The mass must be set by now too, since Bullet stores
    // gravity as a force.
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
    // Motion beyond the threshold in one step is swept with a sphere that fits inside the thinnest
    // side. Bounds of 1 x 0.2 x 2 give half = 0.1, a threshold of 0.05 and a radius of 0.09. Zeros
    // switch the sweep off.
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
    // The state is forced because Bullet's plain setter and activate() cannot leave
    // DISABLE_DEACTIVATION.
    if (want.kinematic || want.keepAwake)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION || regroup)
        body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

void PhysicsScene::rebuildCapsuleShape(CapsuleEntry& entry) {
    const CharacterCapsule& capsule = *entry.capsule;
    // A broadphase handle exists just while the object is in the world, so a capsule that was
    // outside stays outside.
    const bool inWorld = entry.object->getBroadphaseHandle() != nullptr;
    if (inWorld) m_world->removeCollisionObject(entry.object.get());
    const float radius = std::max(capsule.radius, 0.01f);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 give 1, while
    // height 0.8 would give -0.2 and is clamped to 0, a sphere.
    entry.shape = std::make_unique<btCapsuleShape>(radius, std::max(capsule.height - 2.0f * radius, 0.0f));
    entry.object->setCollisionShape(entry.shape.get());
    // Keeps the component's own values, not the clamped ones, so a later comparison with the
    // component sees no false change.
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
        // An entry without a constraint does not stop here, so a joint that lacked a body is tried
        // again on each refresh.
        if (entry->constraint && entry->a == a && entry->b == b) continue;
        if (entry->constraint) m_world->removeConstraint(entry->constraint.get());
        entry->constraint.reset();
        entry->a = a;
        entry->b = b;
        if (!a || !b || a == b) continue;

        Vec3 twist = joint.axis.normalized();
        if (twist == Vec3::zero()) twist = Vec3::right();
        // Keeps just the part of swingAxis at right angles to twist: twist (1, 0, 0) and swingAxis
        // (1, 1, 0) give (0, 1, 0). Parallel axes leave nothing, hence the fallback.
        Vec3 swing = Vec3::projectOnPlane(joint.swingAxis, twist).normalized();
        if (swing == Vec3::zero()) swing = Vec3::perpendicular(twist);
        const Vec3 third = Vec3::cross(twist, swing);
        // btMatrix3x3 is filled row by row, so twist, swing and third become its columns, the
        // frame's x, y and z axes.
        const btMatrix3x3 axes(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
        const btTransform poseA = toBullet(a->rb->transform().position(), a->rb->transform().rotation());
        const btTransform poseB = toBullet(b->rb->transform().position(), b->rb->transform().rotation());
        const btVector3 anchor = toBullet(joint.transform().transformPoint(joint.anchor));
        // The joint's axes are local to its own object, which is body A's.
        const btTransform frameA(axes, poseA.inverse() * anchor);
        // The same world frame seen from body B, which makes the pose at connection the joint's
        // rest pose, with no swing or twist.
        const btTransform frameB = poseB.inverse() * (poseA * frameA);
        entry->constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
        // Bullet's first swing span turns about the frame's third axis, the second about its second.
        entry->constraint->setLimit(joint.swing2Limit * math::kDeg2Rad, joint.swing1Limit * math::kDeg2Rad,
                                    joint.twistLimit * math::kDeg2Rad);
        // The second argument turns off collisions between the linked bodies, hence the negation.
        m_world->addConstraint(entry->constraint.get(), !joint.enableCollision);
    }
}

void PhysicsScene::disconnectJoints(const BodyEntry& body) {
    for (auto& entry : m_joints) {
        if (entry->a != &body && entry->b != &body) continue;
        // A constraint is made only when both bodies exist, so a and b can be used here. Both are
        // woken because one may have been asleep while held by the joint.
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
        // A fixed order lets the comparison below ignore the order in which wheels were
        // registered.
        std::sort(wheels.begin(), wheels.end(),
                  [](const WheelCollider* a, const WheelCollider* b) { return a->instanceId() < b->instanceId(); });
        // A body with no wheels before or after is skipped; matching wheels without a vehicle
        // still get one built.
        if (wheels == body->wheels && (wheels.empty() || body->vehicle)) continue;
        body->vehicle.reset();
        body->wheels = wheels;
        if (!wheels.empty()) body->vehicle = std::make_unique<Vehicle>(*m_queries, *body->body, body->sim, wheels);
        // Having wheels sets keepAwake, so gaining or losing them has to reach the body's
        // activation state.
        applyBodySettings(*body);
    }
}

} // namespace engine::physics
