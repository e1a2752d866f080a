#pragma once

// Internal to engine/physics: which trigger pairs overlap and which solid
// pairs touch, step to step, and the callbacks their changes send.

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Contact.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

class btDispatcher;

namespace engine {

class Collider;
class World;

namespace physics {

class ContactTracker {
public:
    using VelocityOf = std::function<Vec3(const Collider&)>;

    // Only tracked colliders send or hear callbacks.
    void track(const Collider& collider);
    // Also drops the pairs the collider was part of.
    void forget(const Collider& collider);

    // After a step: reads the dispatcher's contact points, then sends trigger
    // enter, stay and exit for overlaps and a collision for each new touch.
    void update(World& world, btDispatcher& dispatcher, const VelocityOf& velocityOf);

private:
    // The instance ids of two colliders, smaller first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    struct RefPair {
        Ref<Collider> first;
        Ref<Collider> second;
    };

    struct PendingEvent {
        enum class Kind { Enter, Stay, Exit, Collision };
        Kind kind;
        Ref<Collider> self;
        Ref<Collider> other;
        Contact contact;
    };

    struct Touch {
        Collider* first;
        Collider* second;
        Vec3 point;
        Vec3 normal; // towards first
    };

    // What the dispatcher's contact points show in this step.
    struct Seen {
        std::map<PairKey, std::pair<Collider*, Collider*>> overlaps;
        std::map<PairKey, Touch> touches;
    };

    bool tracked(const Collider* collider) const;
    static Seen read(btDispatcher& dispatcher);
    void addTriggerEvents(const Seen& seen, std::vector<PendingEvent>& events);
    void addCollisionEvents(const Seen& seen, const VelocityOf& velocityOf, std::vector<PendingEvent>& events);
    void deliver(World& world, const PendingEvent& event) const;

    std::unordered_set<const Collider*> m_tracked;
    std::map<PairKey, RefPair> m_triggerPairs; // overlapping in the last step
    std::set<PairKey> m_touching;              // touching in the last step
};

} // namespace physics
} // namespace engine
