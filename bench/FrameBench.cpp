#include "BenchSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kObjects = 1000;
constexpr int kTickersPerObject = 10;
constexpr float kFrameTime = 1.0f / 60.0f;

class Ticker : public ComponentOf<Ticker> {
public:
    void onFrame() override { ++ticks; }
    std::uint64_t ticks = 0;
};

// Plain data: no per-frame callback, so it should never be visited by a frame.
class Idle : public ComponentOf<Idle> {
public:
    int value = 0;
    float weight = 1.0f;
};

// 10,000 frame callbacks spread over 1,000 objects, with `idlePerObject`
// callback-free components beside them on every object.
void frameWithTenThousandCallbacks(benchmark::State& state) {
    const int idlePerObject = static_cast<int>(state.range(0));
    auto world = bench::newWorld();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = world->createObject("ticking" + std::to_string(i));
        for (int k = 0; k < kTickersPerObject; ++k) tickers.push_back(&object.addComponent<Ticker>());
        for (int k = 0; k < idlePerObject; ++k) object.addComponent<Idle>();
    }
    world->frame(kFrameTime);

    for (auto _ : state) world->frame(kFrameTime);

    const std::uint64_t expected = static_cast<std::uint64_t>(state.iterations()) + 1;
    for (const Ticker* ticker : tickers)
        if (ticker->ticks != expected) {
            state.SkipWithError("a frame callback did not run once per frame");
            break;
        }
    state.counters["ns_per_callback"] = bench::timePer(kObjects * kTickersPerObject);
    state.counters["idle_components"] = kObjects * idlePerObject;
}
BENCHMARK(frameWithTenThousandCallbacks)->Arg(0)->Arg(20)->ArgName("idle_per_object");

// The frame's fixed cost: 1,000 objects with 20 callback-free components
// each, and nothing to call.
void frameWithOnlyIdleComponents(benchmark::State& state) {
    auto world = bench::newWorld();
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = world->createObject("idle" + std::to_string(i));
        for (int k = 0; k < 20; ++k) object.addComponent<Idle>();
    }
    world->frame(kFrameTime);

    for (auto _ : state) world->frame(kFrameTime);

    state.counters["idle_components"] = kObjects * 20;
}
BENCHMARK(frameWithOnlyIdleComponents);

} // namespace
} // namespace engine
