#include "content/Wardrobe.h"

#include "content/People.h"
#include "content/PlayerKit.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/core/World.h"
#include "engine/kits/SpringBones.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/Equipmentizer.h"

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

// The outfit draws with the body's bones, so it moves as the body does; hair
// with a chain swings on the body's chain bones.
void dress(SceneObject& person, SceneObject& body, const char* outfit) {
    SceneObject* worn = buildModel(modelFile(outfit), person.transform());
    if (!worn) return;
    if (auto* renderer = worn->getComponentInChildren<engine::SkinnedMeshRenderer>(true))
        renderer->object().addComponent<veradell::game::Equipmentizer>().target = body;
    if (std::string(outfit).rfind("hair_", 0) != 0) return;
    if (engine::Transform* chain = findBelow(body.transform(), "HairChain1"))
        chain->object().addComponent<engine::SpringBones>();
}

void buildPerson(engine::World& world, const Look& look, Vec3 feet,
                 const std::shared_ptr<const engine::AnimatorGraph>& graph) {
    SceneObject& person = world.createObject(look.outfit ? look.outfit : look.body);
    person.transform().setPosition(feet);
    SceneObject* body = buildModel(modelFile(look.body), person.transform());
    if (!body) return;
    person.addComponent<engine::AnimationController>().graph = graph;
    if (look.outfit) dress(person, *body, look.outfit);
}

void buildWardrobe(engine::World& world) {
    SceneObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({45.0f, 150.0f, 0.0f});
    sun.addComponent<engine::Light>().type = engine::LightType::Directional;
    const float width = kSpacing * static_cast<float>(kLooks.size() - 1);
    block(world, "Floor", {0.0f, -0.05f, 0.0f}, {width + 4.0f, 0.1f, 6.0f}, Color{0.75f, 0.68f, 0.58f, 1.0f});

    const auto graph = idleGraph();
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        buildPerson(world, kLooks[i], {static_cast<float>(i) * kSpacing - width / 2.0f, 0.0f, 0.0f}, graph);

    SceneObject& lens = world.createObject("Main Camera");
    lens.setTag("MainCamera");
    lens.transform().setPosition({0.0f, 1.2f, 9.5f});
    lens.transform().setEulerAngles({4.0f, 180.0f, 0.0f});
    auto& camera = lens.addComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = Color{0.55f, 0.7f, 0.85f, 1.0f};
}

} // namespace

void defineWardrobe(engine::World& world) { world.scenes().define(kWardrobeScene, buildWardrobe); }

} // namespace content
