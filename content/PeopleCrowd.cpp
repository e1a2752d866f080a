/*
 * Fills a plaza with a grid of animated people and sets a fixed camera on them. A person's body,
 * move, hair and extra follow from the index by remainders, so the crowd comes out the same on
 * each build. The graphs are made once per move and shared by the people who play it.
 */
#include "content/PeopleCrowd.h"

#include "content/People.h"
#include "content/PlayerKit.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <array>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

constexpr int kColumns = 10;
constexpr int kRows = 6;
constexpr float kSpacing = 1.3f;

// Seven moves and five hair styles share no factor, so a pairing of move and hair comes back only
// after 35 people.
constexpr std::array kMoves{"DanceSway", "DancePump", "Idle", "DanceTwist", "Hi", "DanceSideStep", "Happy"};
constexpr std::array kHair{"hair_ponytail", "hair_short", "hair_long", "hair_spiky", "hair_bun"};
constexpr std::array kExtras{"", "hat_cap", "", "backpack_school", "", "wings_butterfly", "hat_sombrero"};

// One graph a move, so each person starts in its own.
std::shared_ptr<const engine::AnimatorGraph> moveGraph(const char* clip) {
    engine::AnimatorGraphBuilder graph(clip);
    clipState(graph, "Move", clip, 2.0f).loop();
    return graph.build();
}

void buildPerson(engine::World& world, int index, Vec3 feet,
                 const std::array<std::shared_ptr<const engine::AnimatorGraph>, kMoves.size()>& graphs) {
    SceneObject& person = world.createObject("Person" + std::to_string(index));
    person.transform().setPosition(feet);
    // Spreads the headings between -30 and 29 degrees without random numbers: person 1 gets 37 -
    // 30 = 7, person 2 gets 74 % 60 - 30 = -16.
    person.transform().setEulerAngles({0.0f, static_cast<float>((index * 37) % 60) - 30.0f, 0.0f});
    SceneObject* body = buildModel(index % 2 ? "models/boy.glb" : "models/girl.glb", person.transform());
    if (!body) return;
    person.addComponent<engine::AnimationController>().graph = graphs[static_cast<std::size_t>(index) % graphs.size()];
    wear(person, *body, std::string("models/") + kHair[static_cast<std::size_t>(index) % kHair.size()] + ".glb");
    // Halving the index gives a girl and the boy after her the same extra: persons 2 and 3 both
    // take entry 1, the cap. An empty entry means none.
    const std::string extra = kExtras[static_cast<std::size_t>(index / 2) % kExtras.size()];
    if (!extra.empty()) wear(person, *body, "models/" + extra + ".glb");
}

void buildPeopleCrowd(engine::World& world) {
    sunlight(world, "Sun", {50.0f, 160.0f, 0.0f});
    block(world, "Plaza", {0.0f, -0.05f, 0.0f}, {60.0f, 0.1f, 60.0f}, Color{0.72f, 0.62f, 0.5f, 1.0f});

    std::array<std::shared_ptr<const engine::AnimatorGraph>, kMoves.size()> graphs;
    for (std::size_t i = 0; i < kMoves.size(); ++i) graphs[i] = moveGraph(kMoves[i]);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // Columns are centred on x = 0, from -5.85 to 5.85, and rows run back from z = 0 to
            // -6.5.
            const Vec3 feet{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kSpacing, 0.0f,
                            -static_cast<float>(row) * kSpacing};
            buildPerson(world, row * kColumns + column, feet, graphs);
        }

    SceneObject& lens = world.createObject("Main Camera");
    lens.setTag("MainCamera");
    lens.transform().setPosition({0.0f, 4.5f, 9.0f});
    // Turned about to look down -z, where the rows stand.
    lens.transform().setEulerAngles({22.0f, 180.0f, 0.0f});
    lens.addComponent<engine::Camera>().backgroundColor = Color{0.55f, 0.7f, 0.85f, 1.0f};
}

} // namespace

void definePeopleCrowd(engine::World& world) { world.scenes().define(kPeopleCrowdScene, buildPeopleCrowd); }

} // namespace content
