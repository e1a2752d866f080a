#include "BenchSupport.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kBuildings = 500;
constexpr int kAgents = 200;
constexpr float kHalfTown = 100.0f;
constexpr float kStep = 0.02f;

NavigationSystem& navigationOf(World& world) { return world.system<NavigationSystem>(); }

// A 200 x 200 m floor with 500 buildings of random footprint and height,
// as static box colliders, baked into a navigation mesh.
class Town {
public:
    Town() : nav(navigationOf(world)), random(7) {
        SceneObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {kHalfTown * 2, 1, kHalfTown * 2};
        std::uniform_real_distribution<float> place(-kHalfTown + 5, kHalfTown - 5);
        std::uniform_real_distribution<float> side(2, 8);
        std::uniform_real_distribution<float> tall(3, 10);
        std::uniform_real_distribution<float> turn(0, 90);
        for (int i = 0; i < kBuildings; ++i) {
            SceneObject& building = world.createObject("Building" + std::to_string(i));
            const float height = tall(random);
            building.transform().setPositionAndRotation({place(random), height * 0.5f, place(random)},
                                                        Quat::euler(0, turn(random), 0));
            building.addComponent<BoxCollider>().size = {side(random), height, side(random)};
        }
        nav.rebake(world);
    }

    // A random point of the street level.
    Vec3 streetPoint() {
        std::uniform_real_distribution<float> place(-kHalfTown + 1, kHalfTown - 1);
        for (;;) {
            const std::optional<Vec3> found = nav.samplePosition({place(random), 0, place(random)}, 1.0f);
            if (found && found->y < 0.5f) return *found;
        }
    }

    std::unique_ptr<World> owned = createWorld(bench::quietSettings());
    World& world = *owned;
    NavigationSystem& nav;
    std::mt19937 random;
};

// One navigation update of 200 agents walking to random destinations, who
// pick a new one on arrival.
void navigationUpdateOfTwoHundredAgents(benchmark::State& state) {
    Town town;
    if (!town.nav.hasMesh()) {
        state.SkipWithError("the town baked no navigation mesh");
        return;
    }
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        SceneObject& walker = town.world.createObject("Walker" + std::to_string(i));
        walker.transform().setPosition(town.streetPoint());
        agents.push_back(&walker.addComponent<NavAgent>());
    }
    auto retarget = [&] {
        for (NavAgent* agent : agents)
            if (!agent->hasPath() || (!agent->pathPending() && agent->remainingDistance() < 1.0f))
                agent->setDestination(town.streetPoint());
    };
    town.nav.physicsStep(town.world, kStep);
    retarget();
    for (int i = 0; i < 100; ++i) town.nav.physicsStep(town.world, kStep);

    int sinceRetarget = 0;
    for (auto _ : state) {
        town.nav.physicsStep(town.world, kStep);
        if (++sinceRetarget == 50) {
            state.PauseTiming();
            retarget();
            sinceRetarget = 0;
            state.ResumeTiming();
        }
    }

    int walking = 0;
    for (const NavAgent* agent : agents) walking += agent->velocity().length() > 0.5f ? 1 : 0;
    state.counters["per_agent"] = bench::timePer(kAgents);
    state.counters["walking_at_end"] = walking;
    state.counters["polygons"] = town.nav.polygonCount();
}
BENCHMARK(navigationUpdateOfTwoHundredAgents)->Unit(benchmark::kMicrosecond);

// Baking the town once, for scale: it happens when a scene activates.
void bakeTown(benchmark::State& state) {
    Town town;
    for (auto _ : state) town.nav.rebake(town.world);
    state.counters["polygons"] = town.nav.polygonCount();
}
BENCHMARK(bakeTown)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace engine
