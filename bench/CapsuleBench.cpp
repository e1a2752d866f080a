/*
 * Times one pass over 200 capsules walking among static boxes, calling each capsule's move
 * directly instead of running world frames. The constructor builds the town and the walkers and
 * runs one frame; after that each benchmark iteration is one walk(), which starts from the
 * positions and headings the last one left. A single seeded generator feeds the buildings, the
 * starts and every later heading, so drawing one number more or less anywhere changes all that
 * follows. The walkers' height and ground contact are checked once timing has ended.
 */
#include "BenchSupport.h"

#include "engine/physics/CharacterCapsule.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kWalkers = 200;
constexpr float kHalfTown = bench::kTownHalfSize;
constexpr float kDt = 1.0f / 60.0f;

// The bench town's 500 buildings, unturned, and 200 capsules walking
// through them, each turning to a new heading when it bumps into something.
class WalkingTown {
public:
    WalkingTown() : world(bench::newWorld()), random(11) {
        std::vector<Bounds> footprints = bench::buildTown(*world, random, 0.0f);
        // Widens each half extent by 1 m so that no 0.3 m capsule starts inside a wall: a building
        // 4 m wide rules out starts less than 3 m from its centre. The axis-aligned test is exact
        // only because the town is built with a turn of 0.
        for (Bounds& footprint : footprints) footprint.extents += Vec3(1, 0, 1);
        std::uniform_real_distribution<float> place(-kHalfTown + 5, kHalfTown - 5);
        auto onStreet = [&](Vec3 p) {
            for (const Bounds& b : footprints)
                if (std::abs(p.x - b.center.x) < b.extents.x && std::abs(p.z - b.center.z) < b.extents.z) return false;
            return true;
        };
        for (int i = 0; i < kWalkers; ++i) {
            SceneObject& walker = world->createObject("Walker" + std::to_string(i));
            Vec3 start{place(random), 0.0f, place(random)};
            while (!onStreet(start)) start = {place(random), 0.0f, place(random)};
            walker.transform().setPosition(start);
            auto& capsule = walker.addComponent<CharacterCapsule>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            // Half the height, which puts the capsule's bottom at the object's origin, so
            // position().y can be compared with the floor at 0.
            capsule.center = {0, 0.9f, 0};
            walkers.push_back(&capsule);
            headings.push_back(newHeading());
        }
        world->frame(kDt);
    }

    Vec3 newHeading() {
        std::uniform_real_distribution<float> angle(0, 360);
        return Quat::euler(0, angle(random), 0) * Vec3::forward();
    }

    // One frame of walking at 4 m/s under gravity; walkers near the edge of
    // the town head back towards its middle.
    void walk() {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->simpleMove(headings[i] * 4.0f);
            const Vec3 at = walkers[i]->transform().position();
            // The edge test comes before the bump test, so a walker past 97 m turns inward even
            // while touching a wall: at (98, 0, 0) it heads along (-1, 0, 0).
            if (std::abs(at.x) > kHalfTown - 3 || std::abs(at.z) > kHalfTown - 3)
                headings[i] = Vec3(-at.x, 0, -at.z).normalized();
            else if (any(walkers[i]->collisionFlags() & CollisionFlags::Sides))
                headings[i] = newHeading();
        }
    }

    std::unique_ptr<World> world;
    std::mt19937 random;
    std::vector<CharacterCapsule*> walkers;
    std::vector<Vec3> headings;
};

void capsuleMovesInATownOfFiveHundredBoxes(benchmark::State& state) {
    WalkingTown town;
    for (auto _ : state) town.walk();
    for (const CharacterCapsule* capsule : town.walkers)
        if (capsule->transform().position().y < -0.5f || !capsule->isGrounded())
            state.SkipWithError("a walker is no longer standing on the floor");
    state.counters["per_capsule_move"] = bench::timePer(kWalkers);
}
BENCHMARK(capsuleMovesInATownOfFiveHundredBoxes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace engine
