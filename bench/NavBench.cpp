#include "BenchSupport.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kAgents = 200;
constexpr float kHalfTown = bench::kTownHalfSize;
constexpr float kStep = 0.02f;

// The bench town, its buildings turned up to 90 degrees, baked into a
// navigation mesh.
class Town {
public:
    Town() : world(bench::newWorld()), nav(world->system<NavigationSystem>()), random(7) {
        bench::buildTown(*world, random, 90.0f);
        nav.rebake(*world);
    }

    // A random point of the street level.
    Vec3 streetPoint() {
        std::uniform_real_distribution<float> place(-kHalfTown + 1, kHalfTown - 1);
        for (;;) {
            const std::optional<Vec3> found = nav.samplePosition({place(random), 0, place(random)}, 1.0f);
            if (found && found->y < 0.5f) return *found;
        }
    }

    std::unique_ptr<World> world;
    NavigationSystem& nav;
    std::mt19937 random;
};

// One navigation update of 200 agents walking to random destinations; every
// 50 updates, untimed, those within a metre of theirs get a new one.
void navigationUpdateOfTwoHundredAgents(benchmark::State& state) {
    Town town;
    if (!town.nav.hasMesh()) {
        state.SkipWithError("the town baked no navigation mesh");
        return;
    }
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        SceneObject& walker = town.world->createObject("Walker" + std::to_string(i));
        walker.transform().setPosition(town.streetPoint());
        agents.push_back(&walker.addComponent<NavAgent>());
    }
    auto retarget = [&] {
        for (NavAgent* agent : agents)
            if (!agent->hasPath() || (!agent->pathPending() && agent->remainingDistance() < 1.0f))
                agent->setDestination(town.streetPoint());
    };
    town.nav.physicsStep(*town.world, kStep);
    retarget();
    for (int i = 0; i < 100; ++i) town.nav.physicsStep(*town.world, kStep);

    int sinceRetarget = 0;
    for (auto _ : state) {
        town.nav.physicsStep(*town.world, kStep);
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
    for (auto _ : state) town.nav.rebake(*town.world);
    state.counters["polygons"] = town.nav.polygonCount();
}
BENCHMARK(bakeTown)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace engine
