#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

#include <random>
#include <vector>

namespace engine {

class CharacterCapsule;
class NavigationSystem;

namespace bench {

// What the town's walkers did, summed over all of them.
struct TownCounters {
    int pathQueries = 0;
    int noRoute = 0;
    int arrivals = 0;
    int gaveUp = 0;
    int noticeEvents = 0;
};

// Shared by every NPC of a town: the navigation mesh, one random sequence
// and the counters.
struct TownContext {
    NavigationSystem* nav = nullptr;
    std::mt19937 random{20240611};
    TownCounters counters;
    float boxAreaHalf = 95.0f;
    // Moves one by one (simpleMove) rather than queued for the step.
    bool immediateMoves = false;

    // A random ground point (not on a roof) 5 to 30 m from centre, found
    // through the mesh's nearest point; anywhere in the town when anywhere.
    Vec3 groundPoint(Vec3 centre, bool anywhere);
    // 2 to 4 m/s.
    float legSpeed();
};

// Walks legs over the navigation mesh with a character capsule: follows the
// corners of a path (0.4 m arrival), at 2 to 4 m/s per leg, picks a new
// target 5 to 30 m away on arrival, stands 1 s when no route leads there,
// and drops a leg after 2 + 2 length / speed seconds.
class TownNpc : public ComponentOf<TownNpc> {
public:
    TownContext* town = nullptr;
    float firstSpeed = 3.0f; // of the first leg; later legs draw theirs

    void onStart() override;
    void onPhysicsStep() override;

private:
    void retarget(float legSpeed);

    CharacterCapsule* m_capsule = nullptr;
    float m_speed = 0.0f;
    std::vector<Vec3> m_path;
    std::size_t m_next = 0;
    float m_legTime = 0.0f;
    float m_legBudget = 0.0f;
    float m_wait = 0.0f;
};

// Counts the player coming into and leaving the notice sphere on its object.
class TownNotice : public ComponentOf<TownNotice> {
public:
    TownContext* town = nullptr;
    int near = 0;

    void onTriggerEnter(Collider&) override;
    void onTriggerExit(Collider&) override;
};

// Walks a 30 m circle round the town's middle at 5 m/s.
class TownPlayer : public ComponentOf<TownPlayer> {
public:
    void onStart() override;
    void onPhysicsStep() override;

private:
    CharacterCapsule* m_capsule = nullptr;
    float m_angle = 0.0f;
};

} // namespace bench
} // namespace engine
