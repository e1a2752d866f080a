#pragma once

#include "engine/core/World.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine::bench {

// Seeded, and keeping its log to itself so printing never shows up in a timing.
inline WorldSettings quietSettings() {
    WorldSettings settings;
    settings.seed = 1;
    settings.echoLog = false;
    settings.captureLog = false;
    settings.deviceLanguage = "english";
    return settings;
}

// The one place a benchmark makes its world: wired like the game's.
inline std::unique_ptr<World> newWorld(const WorldSettings& settings = quietSettings()) {
    return createWorld(settings);
}

constexpr float kTownHalfSize = 100.0f;
constexpr int kTownBuildings = 500;

// A 200 x 200 m floor whose top lies at y = 0 and 500 box buildings on it,
// 2 to 8 m a side and 3 to 10 m tall, at least 5 m in from the edge, each
// turned about the vertical by up to `maxTurn` degrees. Returns the
// buildings' bounds before their turn.
inline std::vector<Bounds> buildTown(World& world, std::mt19937& random, float maxTurn) {
    SceneObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {kTownHalfSize * 2, 1, kTownHalfSize * 2};
    std::uniform_real_distribution<float> place(-kTownHalfSize + 5, kTownHalfSize - 5);
    std::uniform_real_distribution<float> side(2, 8);
    std::uniform_real_distribution<float> tall(3, 10);
    std::uniform_real_distribution<float> turn(0, maxTurn);
    std::vector<Bounds> buildings;
    for (int i = 0; i < kTownBuildings; ++i) {
        SceneObject& building = world.createObject("Building" + std::to_string(i));
        const Vec3 size{side(random), tall(random), side(random)};
        const Vec3 centre{place(random), size.y * 0.5f, place(random)};
        building.transform().setPositionAndRotation(centre, Quat::euler(0, turn(random), 0));
        building.addComponent<BoxCollider>().size = size;
        buildings.emplace_back(centre, size * 0.5f);
    }
    return buildings;
}

// CPU time per item, with `items` handled in every iteration; the report
// prints it in seconds with a prefix ("5.9ns").
inline benchmark::Counter timePer(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace engine::bench
