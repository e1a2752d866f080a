/*
 * Turns the contact points Bullet holds after a step into callbacks on components. update() first
 * reads the points into a snapshot of pairs, then compares it with the pairs remembered from the
 * previous step to queue events, and delivers them last. Pairs are remembered by instance id, and
 * queued events hold Refs, because a callback may destroy the very objects that later events name.
 * Solid pairs report the start of a touch only; trigger pairs report enter, stay and exit.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/SimObject.h"

#include <btBulletDynamicsCommon.h>

namespace engine::physics {
namespace {

// Solid pairs closer than this touch.
constexpr float kTouchDistance = 0.002f;

} // namespace

void ContactTracker::track(const Collider& collider) { m_tracked.insert(&collider); }

// A dropped pair sends no exit. If the collider is tracked again while still overlapping, the pair
// counts as new and sends enter again.
void ContactTracker::forget(const Collider& collider) {
    const std::uint64_t id = collider.instanceId();
    auto involves = [id](const PairKey& key) { return key.first == id || key.second == id; };
    std::erase_if(m_triggerPairs, [&](const auto& pair) { return involves(pair.first); });
    std::erase_if(m_touching, involves);
    m_tracked.erase(&collider);
}

bool ContactTracker::tracked(const Collider* collider) const { return m_tracked.count(collider) != 0; }

// Both passes replace the remembered pairs before anything is delivered, so a callback that leads
// to forget() edits finished state, not a map being walked.
void ContactTracker::update(World& world, btDispatcher& dispatcher, const VelocityOf& velocityOf) {
    const Seen seen = read(dispatcher);
    std::vector<PendingEvent> events;
    addTriggerEvents(seen, events);
    addCollisionEvents(seen, velocityOf, events);
    for (const PendingEvent& event : events) deliver(world, event);
}

// A pair with several contact points is entered once, under its first accepted point; for solid
// pairs that point also supplies the position and normal.
ContactTracker::Seen ContactTracker::read(btDispatcher& dispatcher) {
    Seen seen;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const SimObject* a = SimObject::of(manifold->getBody0());
        const SimObject* b = SimObject::of(manifold->getBody1());
        if (!a || !b || pairExcluded(*a, *b)) continue;
        const bool trigger = a->trigger || b->trigger;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const float distance = point.getDistance();
            // Triggers need real penetration, so a distance of 0 does not count. Solid pairs still
            // touch across a small gap: 0.001 counts, 0.003 does not.
            if (trigger ? distance >= 0.0f : distance > kTouchDistance) continue;
            Collider* ca = a->colliderAt(point.m_index0);
            Collider* cb = b->colliderAt(point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // Bullet may list a pair in either order, so it is sorted by id. With ids 9 for a and
            // 4 for b the key is {4, 9}, first is b's collider, and the normal is flipped to point
            // towards b.
            const bool aFirst = ca->instanceId() < cb->instanceId();
            const PairKey key =
                aFirst ? PairKey{ca->instanceId(), cb->instanceId()} : PairKey{cb->instanceId(), ca->instanceId()};
            if (trigger) {
                seen.overlaps.try_emplace(key, aFirst ? ca : cb, aFirst ? cb : ca);
            } else if (!seen.touches.count(key)) {
                // Bullet's normal points from the second body towards the first.
                const Vec3 towardsA = toVec3(point.m_normalWorldOnB);
                const Vec3 at = (toVec3(point.getPositionWorldOnA()) + toVec3(point.getPositionWorldOnB())) * 0.5f;
                seen.touches.emplace(key, Touch{aFirst ? ca : cb, aFirst ? cb : ca, at, aFirst ? towardsA : -towardsA});
            }
        }
    }
    return seen;
}

// Exits are queued first, from last step's pairs that are no longer seen, then enter or stay for
// the current ones. Each event is queued twice, once for either side.
void ContactTracker::addTriggerEvents(const Seen& seen, std::vector<PendingEvent>& events) {
    using Kind = PendingEvent::Kind;
    auto both = [&](Kind kind, Collider& first, Collider& second) {
        events.push_back({kind, Ref<Collider>(first), Ref<Collider>(second), {}});
        events.push_back({kind, Ref<Collider>(second), Ref<Collider>(first), {}});
    };
    for (const auto& [key, pair] : m_triggerPairs) {
        if (seen.overlaps.count(key)) continue;
        Collider* first = pair.first.get();
        Collider* second = pair.second.get();
        if (first && second) both(Kind::Exit, *first, *second);
    }
    std::map<PairKey, RefPair> current;
    for (const auto& [key, pair] : seen.overlaps) {
        both(m_triggerPairs.count(key) ? Kind::Stay : Kind::Enter, *pair.first, *pair.second);
        current.emplace(key, RefPair{Ref<Collider>(pair.first), Ref<Collider>(pair.second)});
    }
    m_triggerPairs = std::move(current);
}

// Only pairs absent last step send a collision, so a lasting touch is silent until the pair has
// been apart for a step.
void ContactTracker::addCollisionEvents(const Seen& seen, const VelocityOf& velocityOf,
                                        std::vector<PendingEvent>& events) {
    std::set<PairKey> touching;
    for (const auto& [key, touch] : seen.touches) {
        touching.insert(key);
        if (m_touching.count(key)) continue;
        const Vec3 firstVelocity = velocityOf(*touch.first);
        const Vec3 secondVelocity = velocityOf(*touch.second);
        // Each side gets the other's velocity relative to its own and a normal pointing towards
        // itself. If first rests and second moves at (0, -3, 0), first is told (0, -3, 0) and
        // second (0, 3, 0).
        Contact onFirst{touch.second, &touch.second->transform().root().object(), secondVelocity - firstVelocity,
                        touch.point, touch.normal};
        Contact onSecond{touch.first, &touch.first->transform().root().object(), firstVelocity - secondVelocity,
                         touch.point, -touch.normal};
        events.push_back(
            {PendingEvent::Kind::Collision, Ref<Collider>(touch.first), Ref<Collider>(touch.second), onFirst});
        events.push_back(
            {PendingEvent::Kind::Collision, Ref<Collider>(touch.second), Ref<Collider>(touch.first), onSecond});
    }
    m_touching = std::move(touching);
}

// To every component of the collider's object, disabled ones too, and of its
// body's object when that is another one. Objects on their way out of the
// world hear nothing more.
void ContactTracker::deliver(World& world, const PendingEvent& event) const {
    Collider* self = event.self.get();
    if (!self || !tracked(self) || !tracked(event.other.get())) return;
    if (self->object().destroyPending() || event.other->object().destroyPending()) return;
    std::vector<Ref<SceneObject>> targets{Ref<SceneObject>(self->object())};
    if (RigidBody* body = PhysicsScene::bodyAbove(self->object()); body && &body->object() != &self->object())
        targets.emplace_back(body->object());
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* object = target.get();
        if (!object) continue;
        // Only the components that handle this kind of contact hear it.
        const std::uint32_t listens =
            event.kind == PendingEvent::Kind::Collision ? kCollisionCallback : kTriggerCallback;
        // Receivers are gathered as Refs before any is called, as a callback may add or remove
        // components and upset a walk over the list itself.
        std::vector<Ref<Component>> receivers;
        for (const auto& component : object->components())
            if (!component->destroyPending() && (component->callbackBits() & listens))
                receivers.emplace_back(component.get());
        for (const Ref<Component>& receiver : receivers) {
            Component* component = receiver.get();
            // Looked up anew for each receiver: an earlier callback may have destroyed the other
            // collider, and then the rest have nothing to be told about.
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
} // namespace engine::physics
