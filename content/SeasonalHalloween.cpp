/*
 * Builds the Halloween scene: carved pumpkins, ghosts in the air, a row of bunting, event people
 * and a song, all under one root dated for October. The pumpkin and ghost helpers only assemble
 * primitive pieces at world positions, so their roots stay unmoved and serve for grouping.
 * Changing a position therefore means changing the argument, which shifts all the parts together.
 */
#include "content/Scenes.h"
#include "content/SeasonalKit.h"

#include "engine/core/World.h"
#include "game/events/EventController.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using namespace seasonal;

const Color kOrange{0.95f, 0.45f, 0.05f};
const Color kBlack{0.05f, 0.04f, 0.06f};
const Color kPurple{0.4f, 0.15f, 0.55f};

// A carved pumpkin facing the street, lit from inside.
void pumpkin(engine::World& world, SceneObject& parent, const std::string& name, Vec3 at, float size) {
    SceneObject& root = world.createObject(name, &parent.transform());
    // The position is the point on the ground: a body 0.8 of the size high, centred at 0.4, just
    // touches it. All other measures scale with the size too.
    piece(world, root, name + "Body", "sphere", at + Vec3(0.0f, size * 0.4f, 0.0f), {size, size * 0.8f, size}, kOrange);
    piece(world, root, name + "Stem", "cylinder", at + Vec3(0.0f, size * 0.85f, 0.0f),
          {size * 0.08f, size * 0.1f, size * 0.08f}, Color(0.25f, 0.45f, 0.1f));
    // The face looks toward negative z. At 0.48 of the size, the thin boxes stand slightly proud
    // of the curved body, whose surface has already drawn back at the height of the eyes and
    // mouth.
    const float front = at.z - size * 0.48f;
    for (float side : {-1.0f, 1.0f})
        piece(world, root, name + (side < 0 ? "EyeLeft" : "EyeRight"), "box",
              {at.x + side * size * 0.18f, at.y + size * 0.5f, front}, {size * 0.14f, size * 0.14f, size * 0.05f},
              kBlack, engine::Quat::euler(0.0f, 0.0f, 45.0f));
    piece(world, root, name + "Mouth", "box", {at.x, at.y + size * 0.26f, front},
          {size * 0.42f, size * 0.09f, size * 0.05f}, kBlack);
    // The light sits 0.7 of the size ahead of the centre, outside the body, so it falls on the
    // carved side. Its reach grows with the pumpkin: 3.6 for size 0.9, 10.4 for 2.6.
    glow(world, root, name + "Candle", at + Vec3(0.0f, size * 0.4f, -size * 0.7f), Color(1.0f, 0.6f, 0.2f), size * 4.0f,
         1.2f);
}

// A sheet ghost hovering over the plaza.
void ghost(engine::World& world, SceneObject& parent, const std::string& name, Vec3 at) {
    SceneObject& root = world.createObject(name, &parent.transform());
    const Color sheet{0.95f, 0.95f, 1.0f};
    piece(world, root, name + "Sheet", "capsule", at, {0.7f, 0.8f, 0.7f}, sheet);
    for (float side : {-1.0f, 1.0f})
        piece(world, root, name + (side < 0 ? "EyeLeft" : "EyeRight"), "sphere", at + Vec3(side * 0.13f, 0.45f, -0.32f),
              {0.1f, 0.14f, 0.06f}, kBlack);
}

void buildHalloween(engine::World& world) {
    veradell::game::EventController& group = eventGroup(world, "Halloween", "10/1", "10/31");
    SceneObject& root = group.object();
    SceneObject& pumpkins = world.createObject("Pumpkins", &root.transform());
    const Vec3 spots[] = {{-6.0f, 0.0f, 10.0f}, {-4.5f, 0.0f, 10.6f}, {6.0f, 0.0f, 10.0f},  {4.6f, 0.0f, 10.8f},
                          {-9.0f, 0.0f, 15.0f}, {9.0f, 0.0f, 15.0f},  {-1.5f, 0.0f, 18.0f}, {1.5f, 0.0f, 18.0f}};
    // Numbers 1, 4 and 7 come out large, the others small.
    for (std::size_t i = 0; i < std::size(spots); ++i)
        pumpkin(world, pumpkins, "Pumpkin" + std::to_string(i + 1), spots[i], i % 3 == 0 ? 1.4f : 0.9f);
    pumpkin(world, pumpkins, "GiantPumpkin", {0.0f, 0.0f, 20.0f}, 2.6f);
    SceneObject& ghosts = world.createObject("Ghosts", &root.transform());
    ghost(world, ghosts, "Ghost1", {-7.0f, 4.5f, 16.0f});
    ghost(world, ghosts, "Ghost2", {7.5f, 5.0f, 14.0f});
    ghost(world, ghosts, "Ghost3", {2.0f, 6.0f, 19.0f});
    // 24 flags over 26 metres stand about 1.08 apart, which leaves gaps between flags 0.6 wide.
    // The middle hangs at 4.2, and each colour appears eight times.
    hangRow(world, root, "Bunting", {-13.0f, 5.0f, 13.0f}, {13.0f, 5.0f, 13.0f}, 24, {kOrange, kBlack, kPurple}, 0.8f,
            "box", {0.6f, 0.7f, 0.02f});
    eventPeople(world, group, "npcs/Halloween.json", {});
    // The notes add up to 24 beats of 0.45 seconds, 10.8 seconds in all. The lowest, -10, is about
    // 247 Hz.
    eventSong(world, root,
              song("HalloweenSong",
                   {{-9, 1},
                    {-6, 1},
                    {-2, 1},
                    {-3, 1},
                    {-6, 2},
                    {-9, 1},
                    {-10, 1},
                    {-6, 1},
                    {-9, 3},
                    {-9, 1},
                    {-5, 1},
                    {-2, 1},
                    {-1, 1},
                    {-2, 2},
                    {-5, 1},
                    {-6, 1},
                    {-10, 1},
                    {-9, 3}},
                   0.45f, 0.35f));
}

} // namespace

void defineHalloween(engine::World& world) { world.scenes().define(kHalloweenScene, buildHalloween); }

} // namespace content
