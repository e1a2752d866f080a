#include "BenchSupport.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/fx/MirrorReflection.h"

#include <random>
#include <string>

namespace engine {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// The town's 500 buildings drawn as boxes, seen by one camera, with
// `mirrors` mirrors in its view (0 or 1): the cost of the render pass a
// mirror adds, which renders the scene once more from behind its glass.
void renderPassWithMirrors(benchmark::State& state) {
    auto world = bench::newWorld();
    std::mt19937 random(7);
    for (const Bounds& building : bench::buildTown(*world, random, 0.0f)) {
        SceneObject& box = world->createObject("Box");
        box.transform().setPosition(building.center);
        box.transform().setLocalScale(building.extents * 2.0f);
        box.addComponent<MeshRenderer>().mesh = Mesh::primitive("box");
    }
    SceneObject& eye = world->createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPositionAndRotation({0, 2, -60}, Quat::euler(10, 0, 0));
    eye.addComponent<Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& glass = world->createObject("Mirror" + std::to_string(i));
        glass.transform().setPositionAndRotation({0, 2, -50}, Quat::euler(-90, 0, 0));
        glass.transform().setLocalScale({4, 1, 3});
        auto& renderer = glass.addComponent<MeshRenderer>();
        renderer.mesh = Mesh::primitive("grid");
        auto material = std::make_shared<Material>(std::string(shaders::kMirror));
        material->setRenderTexture("_ReflectionTex", nullptr);
        renderer.setSharedMaterial(material);
        glass.addComponent<veradell::game::MirrorReflection>();
    }
    world->frame(kFrameTime);
    for (auto _ : state) world->frame(kFrameTime);
    state.counters["frame"] = bench::timePer(1.0);
}
BENCHMARK(renderPassWithMirrors)->Arg(0)->Arg(1)->ArgName("mirrors");

} // namespace
} // namespace engine
