#include "BenchSupport.h"

#include "engine/core/RoutineScheduler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kObjects = 1000;
constexpr int kRoutinesPerObject = 10;
constexpr int kRoutines = kObjects * kRoutinesPerObject;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kLongWait = 1000.0f;

// Starts one long wait when it starts, and again on request.
class Sleeper : public ComponentOf<Sleeper> {
public:
    void onStart() override { restart(); }
    void restart() {
        stopAllRoutines();
        startRoutine(sleep());
    }
    bool woke = false;

private:
    Routine sleep() {
        co_await wait::seconds(kLongWait);
        woke = true;
    }
};

// Resumes every frame for as long as it lives.
class Looper : public ComponentOf<Looper> {
public:
    void onStart() override { startRoutine(loop()); }
    std::uint64_t resumes = 0;

private:
    Routine loop() {
        for (;;) {
            co_await wait::nextFrame();
            ++resumes;
        }
    }
};

// 1,000 objects with `perObject` components of type T on each, started.
template <class T>
std::vector<T*> populate(World& world, int perObject) {
    std::vector<T*> components;
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = world.createObject("routines" + std::to_string(i));
        for (int k = 0; k < perObject; ++k) components.push_back(&object.addComponent<T>());
    }
    world.frame(kFrameTime);
    return components;
}

// The frame of the same 1,000 objects without routines, which the two
// benchmarks below are measured against: their extra time is the routines'.
void frameWithoutRoutines(benchmark::State& state) {
    auto world = bench::newWorld();
    populate<Sleeper>(*world, 0);
    for (auto _ : state) world->frame(kFrameTime);
}
BENCHMARK(frameWithoutRoutines);

// A frame while 10,000 routines wait on seconds that never run out.
void frameWithTenThousandWaitingRoutines(benchmark::State& state) {
    auto world = bench::newWorld();
    std::vector<Sleeper*> sleepers = populate<Sleeper>(*world, kRoutinesPerObject);
    double startedAt = world->time().sinceStart;

    for (auto _ : state) {
        world->frame(kFrameTime);
        // Fast frames would reach the end of the wait within one run: start
        // the waits over well before that so every timed frame has them all.
        if (world->time().sinceStart - startedAt > kLongWait / 2) {
            state.PauseTiming();
            for (Sleeper* sleeper : sleepers) sleeper->restart();
            startedAt = world->time().sinceStart;
            state.ResumeTiming();
        }
    }

    if (world->routines().runningCount() != kRoutines) state.SkipWithError("a waiting routine ended");
    for (const Sleeper* sleeper : sleepers)
        if (sleeper->woke) {
            state.SkipWithError("a routine woke before its wait was over");
            break;
        }
    state.counters["routines"] = kRoutines;
}
BENCHMARK(frameWithTenThousandWaitingRoutines);

// A frame that resumes 10,000 routines.
void frameWithTenThousandRoutinesResumedEveryFrame(benchmark::State& state) {
    auto world = bench::newWorld();
    std::vector<Looper*> loopers = populate<Looper>(*world, kRoutinesPerObject);

    for (auto _ : state) world->frame(kFrameTime);

    const std::uint64_t expected = static_cast<std::uint64_t>(state.iterations());
    for (const Looper* looper : loopers)
        if (looper->resumes != expected) {
            state.SkipWithError("a routine did not resume once per frame");
            break;
        }
    state.counters["routines"] = kRoutines;
}
BENCHMARK(frameWithTenThousandRoutinesResumedEveryFrame);

} // namespace
} // namespace engine
