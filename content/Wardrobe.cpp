/*
 * Registers a scene that lines up one person per entry of a fixed table. buildWardrobe is handed
 * to the scene registry as a callback; it lights the scene, lays the floor, calls buildPerson for
 * each entry in turn and places the camera last. The positions follow from the table's size, so a
 * new entry re-centres the row by itself.
 */
#include "content/Wardrobe.h"

#include "content/People.h"
#include "content/PlayerKit.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

struct Look {
    const char* body;
    const char* outfit; // null: the body alone
};

// Listed in order of rising x. Keep at least one entry: the row's width uses size() - 1, which
// would wrap round at zero.
const std::vector<Look> kLooks{
    {"girl", nullptr},          {"boy", nullptr},          {"girl", "hair_short"},  {"girl", "hair_ponytail"},
    {"girl", "hair_long"},      {"girl", "hair_bun"},      {"boy", "hair_spiky"},   {"boy", "hat_cap"},
    {"boy", "hat_beanie"},      {"boy", "hat_sombrero"},   {"girl", "wings_angel"}, {"girl", "wings_butterfly"},
    {"boy", "backpack_school"}, {"boy", "backpack_round"},
};

constexpr float kSpacing = 1.1f;

std::shared_ptr<const engine::AnimatorGraph> idleGraph() {
    engine::AnimatorGraphBuilder graph("Wardrobe");
    clipState(graph, "Idle", "Idle", 4.0f).loop();
    return graph.build();
}

std::string modelFile(const char* name) { return std::string("models/") + name + ".glb"; }

void buildPerson(engine::World& world, const Look& look, Vec3 feet,
                 const std::shared_ptr<const engine::AnimatorGraph>& graph) {
    SceneObject& person = world.createObject(look.outfit ? look.outfit : look.body);
    person.transform().setPosition(feet);
    SceneObject* body = buildModel(modelFile(look.body), person.transform());
    // Without a body model the named object stays in the row, empty and with no controller.
    if (!body) return;
    person.addComponent<engine::AnimationController>().graph = graph;
    if (look.outfit) wear(person, *body, modelFile(look.outfit));
}

void buildWardrobe(engine::World& world) {
    sunlight(world, "Sun", {50.0f, 160.0f, 0.0f});
    // Fourteen looks leave 13 gaps, 14.3 in all, so the people stand from x = -7.15 to 7.15.
    const float width = kSpacing * static_cast<float>(kLooks.size() - 1);
    // Centred half its thickness below zero, so its top is at y = 0, where the feet are placed.
    block(world, "Floor", {0.0f, -0.05f, 0.0f}, {60.0f, 0.1f, 40.0f}, Color{0.75f, 0.68f, 0.58f, 1.0f});

    const auto graph = idleGraph();
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        buildPerson(world, kLooks[i], {static_cast<float>(i) * kSpacing - width / 2.0f, 0.0f, 0.0f}, graph);

    SceneObject& lens = world.createObject("Main Camera");
    lens.setTag("MainCamera");
    lens.transform().setPosition({0.0f, 1.3f, 9.0f});
    lens.transform().setEulerAngles({5.0f, 180.0f, 0.0f});
    auto& camera = lens.addComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = Color{0.55f, 0.7f, 0.85f, 1.0f};
}

} // namespace

void defineWardrobe(engine::World& world) { world.scenes().define(kWardrobeScene, buildWardrobe); }

} // namespace content
