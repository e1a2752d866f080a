#include "BenchSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kBuildings = 500;
constexpr int kWalkers = 200;
constexpr float kHalfTown = 100.0f;
constexpr float kDt = 1.0f / 60.0f;

// 500 static buildings on a 200 x 200 m floor, and 200 capsules walking
// through them, each turning to a new heading when it bumps into something.
class WalkingTown {
public:
    WalkingTown() : random(11) {
        SceneObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {kHalfTown * 2, 1, kHalfTown * 2};
        std::uniform_real_distribution<float> place(-kHalfTown + 5, kHalfTown - 5);
        std::uniform_real_distribution<float> side(2, 8);
        std::uniform_real_distribution<float> tall(3, 10);
        std::vector<Bounds> footprints;
        for (int i = 0; i < kBuildings; ++i) {
            SceneObject& building = world.createObject("Building" + std::to_string(i));
            const Vec3 size{side(random), tall(random), side(random)};
            const Vec3 centre{place(random), size.y * 0.5f, place(random)};
            building.transform().setPosition(centre);
            building.addComponent<BoxCollider>().size = size;
            footprints.emplace_back(centre, size * 0.5f + Vec3(1, 0, 1));
        }
        auto onStreet = [&](Vec3 p) {
            for (const Bounds& b : footprints)
                if (std::abs(p.x - b.center.x) < b.extents.x && std::abs(p.z - b.center.z) < b.extents.z) return false;
            return true;
        };
        for (int i = 0; i < kWalkers; ++i) {
            SceneObject& walker = world.createObject("Walker" + std::to_string(i));
            Vec3 start{place(random), 0.0f, place(random)};
            while (!onStreet(start)) start = {place(random), 0.0f, place(random)};
            walker.transform().setPosition(start);
            auto& capsule = walker.addComponent<CharacterCapsule>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            capsule.center = {0, 0.9f, 0};
            walkers.push_back(&capsule);
            headings.push_back(newHeading());
        }
        world.frame(kDt);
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
            if (std::abs(at.x) > kHalfTown - 3 || std::abs(at.z) > kHalfTown - 3)
                headings[i] = Vec3(-at.x, 0, -at.z).normalized();
            else if (any(walkers[i]->collisionFlags() & CollisionFlags::Sides))
                headings[i] = newHeading();
        }
    }

    std::unique_ptr<World> owned = createWorld(bench::quietSettings());
    World& world = *owned;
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
