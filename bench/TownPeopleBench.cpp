#include "BenchSupport.h"

#include "content/AnimalKit.h"
#include "content/Content.h"
#include "content/TownPeople.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/npc/NPCManagerv2.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace engine {
namespace {

constexpr int kAnimals = 20;
constexpr float kFrameTime = 1.0f / 60.0f;

veradell::game::NPCData personAt(int index, Vec3 position) {
    veradell::game::NPCData record;
    record.nameKey = index;
    record.name = "Walker" + std::to_string(index);
    record.gender = index % 2 ? veradell::game::NPCData::Gender::Girl : veradell::game::NPCData::Gender::Boy;
    record.initPosition = position;
    return record;
}

// N people from a roster built here, spawned when the spawner starts.
veradell::game::NPCManagerv2& spawnPeople(World& world, int count, float spread, std::mt19937& random) {
    SceneObject& root = world.createObject("BenchPeople");
    auto& spawner = content::addNpcSpawner(world, "", root);
    auto roster = std::make_shared<veradell::game::NPCConfiguration>(*spawner.nPCConfiguration);
    roster->npcGirls.clear();
    roster->npcBoy.clear();
    std::uniform_real_distribution<float> place(-spread, spread);
    for (int i = 0; i < count; ++i) {
        const auto record = personAt(i, {place(random), 0.5f, place(random)});
        (i % 2 ? roster->npcGirls : roster->npcBoy).push_back(record);
    }
    spawner.nPCConfiguration = roster;
    return spawner;
}

void addAnimals(World& world, float spread, std::mt19937& random) {
    std::uniform_real_distribution<float> place(-spread, spread);
    for (int i = 0; i < kAnimals; ++i) {
        const Vec3 feet{place(random), 0.0f, place(random)};
        const std::string name = "BenchAnimal" + std::to_string(i);
        SceneObject& animal = i % 2 ? content::buildDog(world, name, feet) : content::buildChicken(world, name, feet);
        content::addPatrol(world, animal, {feet, feet + Vec3{8, 0, 0}, feet + Vec3{8, 0, 8}}, 1.0f);
    }
}

// The town in play with N more people and 20 animals, all standing within
// `spread` metres of the middle along each axis (40: a crowded plaza, 90:
// the whole town): one whole frame (physics, navigation, the people's and
// animals' steps, animation) with no window, everything on this thread.
void townFrameWithPeopleAndAnimals(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const float spread = static_cast<float>(state.range(1));
    const auto data = std::filesystem::temp_directory_path() / "veradell-bench-town-people";
    WorldSettings settings = bench::quietSettings();
    settings.dataFolder = data;
    // A day of no seasonal scene, birthday or countdown at noon, so every run times the same town.
    settings.date = DateTime{2026, 7, 1, 12, 0, 0};
    auto world = bench::newWorld(settings);
    content::registerScenes(*world);
    content::startInPlay(*world);
    world->scenes().load("VeradellDia");
    world->frame(kFrameTime);
    if (auto* physics = world->findSystem<PhysicsSystem>()) physics->setMoveHelpers(0);
    std::mt19937 random(7);
    const auto& spawner = spawnPeople(*world, people, spread, random);
    addAnimals(*world, spread, random);
    for (int i = 0; i < 30; ++i) world->frame(kFrameTime);

    if (static_cast<int>(spawner.npcs.size()) != people) state.SkipWithError("the spawner did not spawn every person");

    for (auto _ : state) world->frame(kFrameTime);

    state.counters["per_npc"] = bench::timePer(people);
    world.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(townFrameWithPeopleAndAnimals)
    ->ArgsProduct({{200, 500, 1000, 2000}, {40, 90}})
    ->ArgNames({"npcs", "spread_m"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace engine
