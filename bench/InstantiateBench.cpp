#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kTreeSize = 30;
constexpr int kChildren = 5;
constexpr int kBatch = 100;
constexpr float kFrameTime = 1.0f / 60.0f;

class Stats : public ComponentOf<Stats> {
public:
    int health = 100;
    int level = 1;
    float speed = 3.5f;
    Ref<SceneObject> leader;
};

class Link : public ComponentOf<Link> {
public:
    void onFrame() override { phase += stiffness; }
    Vec3 offset{0.0f, 1.0f, 0.0f};
    float stiffness = 0.5f;
    float phase = 0.0f;
    Ref<Transform> anchor;
};

// A root, five children and grandchildren under them, 30 objects in all.
// Every object has Stats pointing at the root; every other one also has a
// Link pointing at its parent (or, for the root, its first child).
Template buildTree(World& world) {
    SceneObject& root = world.createTemplate("squad");
    std::vector<SceneObject*> all{&root};
    std::vector<SceneObject*> children;
    for (int i = 0; i < kChildren; ++i) {
        children.push_back(&world.createObject("member" + std::to_string(i), &root.transform()));
        all.push_back(children.back());
    }
    for (int i = 0; static_cast<int>(all.size()) < kTreeSize; ++i)
        all.push_back(&world.createObject("part" + std::to_string(i), &children[i % kChildren]->transform()));

    for (std::size_t i = 0; i < all.size(); ++i) {
        SceneObject& object = *all[i];
        object.transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        object.addComponent<Stats>().leader = root;
        if (i % 2 == 0) {
            Transform* parent = object.transform().parent();
            object.addComponent<Link>().anchor = parent ? *parent : children.front()->transform();
        }
    }
    return Template(root);
}

// The copy's references lead into the copy, not back into the template.
bool copyIsSelfContained(const SceneObject& copy, const Template& original) {
    const Stats* stats = copy.transform().child(0)->object().getComponent<Stats>();
    const Link* link = copy.getComponent<Link>();
    return stats && link && stats->leader.get() == &copy && link->anchor.get() != nullptr &&
           &link->anchor->object() != &original.root().transform().child(0)->object() &&
           link->anchor->parent() == &copy.transform();
}

// Queues every copy for destruction and runs the frame that destroys them.
void destroyAll(World& world, std::vector<SceneObject*>& copies) {
    for (SceneObject* copy : copies) world.destroy(*copy);
    copies.clear();
    world.frame(kFrameTime);
}

double secondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The copy alone; its creation callbacks run in the next frame, untimed.
void instantiateThirtyObjectTree(benchmark::State& state) {
    auto world = bench::newWorld();
    const Template squad = buildTree(*world);
    std::vector<SceneObject*> copies;
    copies.reserve(kBatch);

    for (auto _ : state) {
        copies.push_back(&world->instantiate(squad));
        if (copies.size() == kBatch) {
            state.PauseTiming();
            if (!copyIsSelfContained(*copies.back(), squad)) state.SkipWithError("the copy refers outside itself");
            destroyAll(*world, copies);
            state.ResumeTiming();
        }
    }
    destroyAll(*world, copies);
    state.counters["us_per_copy"] = bench::timePer(1);
}
BENCHMARK(instantiateThirtyObjectTree);

// The copy and its activation: onCreate, onEnable and joining the frame list.
void instantiateAndActivateThirtyObjectTree(benchmark::State& state) {
    auto world = bench::newWorld();
    const Template squad = buildTree(*world);
    std::vector<SceneObject*> copies;
    copies.reserve(kBatch);

    for (auto _ : state) {
        copies.push_back(&world->instantiate(squad));
        world->flushActivations();
        if (copies.size() == kBatch) {
            state.PauseTiming();
            if (!copies.back()->getComponent<Link>()->isActiveAndEnabled()) state.SkipWithError("the copy is not live");
            destroyAll(*world, copies);
            state.ResumeTiming();
        }
    }
    destroyAll(*world, copies);
    state.counters["us_per_copy"] = bench::timePer(1);
}
BENCHMARK(instantiateAndActivateThirtyObjectTree);

// Destroying a batch of live copies, in a world that has `range(0)` other
// frame callbacks besides the copies'. Objects go at the end of a frame, so
// each iteration times that frame less the same frame without the batch to
// destroy: what is left is the destroy alone.
void destroyThirtyObjectTrees(benchmark::State& state) {
    auto world = bench::newWorld();
    const Template squad = buildTree(*world);
    SceneObject& crowd = world->createObject("crowd");
    for (int i = 0; i < state.range(0); ++i) crowd.addComponent<Link>();
    std::vector<SceneObject*> copies;
    copies.reserve(kBatch);

    double destroySeconds = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) copies.push_back(&world->instantiate(squad));
        const Ref<SceneObject> last(*copies.back());
        world->frame(kFrameTime);
        const double frameAlone = secondsOf([&] { world->frame(kFrameTime); });
        const double frameWithDestroy = secondsOf([&] { destroyAll(*world, copies); });
        const double destroy = std::max(0.0, frameWithDestroy - frameAlone);
        destroySeconds += destroy;
        state.SetIterationTime(destroy);
        if (last) state.SkipWithError("a copy outlived its destroy");
    }
    state.counters["us_per_copy"] = destroySeconds * 1e6 / (static_cast<double>(state.iterations()) * kBatch);
}
BENCHMARK(destroyThirtyObjectTrees)->Arg(0)->Arg(10000)->ArgName("other_callbacks")->UseManualTime();

} // namespace
} // namespace engine
