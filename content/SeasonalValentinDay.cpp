/*
 * Dresses the plaza for February with hearts, balloons, roses and bunting, all placed under one
 * event group's object together with its people and song. The scenery is put together from
 * spheres, boxes and cylinders, and one heart-building function serves both the arch and the
 * balloons. Positions are computed from loop indices, so the counts, steps and sizes depend on one
 * another.
 */
#include "content/Scenes.h"
#include "content/SeasonalKit.h"

#include "engine/core/World.h"
#include "game/events/EventController.h"

#include "engine/math/Scalar.h"

#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using namespace seasonal;

const Color kRed{0.86f, 0.1f, 0.2f};
const Color kPink{0.98f, 0.55f, 0.7f};
const Color kRose{0.95f, 0.3f, 0.5f};
const Color kWhite{0.98f, 0.95f, 0.96f};

// Two lobes and a point: a heart facing the street, `size` metres across.
void heart(engine::World& world, SceneObject& parent, const std::string& name, Vec3 at, float size, Color color) {
    SceneObject& root = world.createObject(name, &parent.transform());
    // For size 1 the lobes are 0.55 wide with centres 0.44 apart, so they overlap and span 0.99 in
    // all. The box turned by 45 degrees has a half diagonal of about 0.37 and sits 0.12 low, which
    // puts the tip about 0.49 below the centre.
    const float lobe = size * 0.55f;
    piece(world, root, name + "Left", "sphere", at + Vec3(-size * 0.22f, size * 0.12f, 0.0f), {lobe, lobe, lobe * 0.5f},
          color);
    piece(world, root, name + "Right", "sphere", at + Vec3(size * 0.22f, size * 0.12f, 0.0f), {lobe, lobe, lobe * 0.5f},
          color);
    piece(world, root, name + "Point", "box", at + Vec3(0.0f, -size * 0.12f, 0.0f),
          {size * 0.52f, size * 0.52f, lobe * 0.45f}, color, engine::Quat::euler(0.0f, 0.0f, 45.0f));
}

// An arch of hearts over the way into the plaza.
void heartArch(engine::World& world, SceneObject& parent) {
    SceneObject& arch = world.createObject("HeartArch", &parent.transform());
    piece(world, arch, "PostLeft", "cylinder", {-4.0f, 2.0f, 12.0f}, {0.25f, 2.0f, 0.25f}, kWhite);
    piece(world, arch, "PostRight", "cylinder", {4.0f, 2.0f, 12.0f}, {0.25f, 2.0f, 0.25f}, kWhite);
    for (int i = 0; i <= 8; ++i) {
        // Nine hearts, 22.5 degrees apart: i = 0 sits over the left post at (-4, 4), i = 4 at the
        // crown at (0, 6.2) and i = 8 over the right post at (4, 4). Even indices are red, so both
        // ends and the crown match.
        const float angle = engine::math::kPi * static_cast<float>(i) / 8.0f;
        const Vec3 at{-4.0f * std::cos(angle), 4.0f + 2.2f * std::sin(angle), 12.0f};
        heart(world, arch, "ArchHeart" + std::to_string(i + 1), at, 0.9f, i % 2 == 0 ? kRed : kPink);
    }
    // At size 1.6 its tip hangs about 0.8 below its centre, near height 2.6, which leaves room to
    // walk under it.
    heart(world, arch, "BigHeart", {0.0f, 3.4f, 12.05f}, 1.6f, kRose);
    glow(world, arch, "ArchGlow", {0.0f, 4.5f, 11.0f}, kPink, 9.0f, 1.4f);
}

// Heart balloons on strings tied along the plaza's sides.
void balloons(engine::World& world, SceneObject& parent) {
    SceneObject& group = world.createObject("HeartBalloons", &parent.transform());
    for (int i = 0; i < 10; ++i) {
        // The first five stand on the left, from x -11 to -8.6, and the other five mirror them
        // from 11 to 8.6. For example, i = 7 gives x 9.8, z 13 and a string 2.9 high.
        const float x = (i < 5 ? -11.0f : 11.0f) + static_cast<float>(i % 5) * (i < 5 ? 0.6f : -0.6f);
        const float z = 8.0f + 2.5f * static_cast<float>(i % 5);
        const float top = 2.6f + 0.3f * static_cast<float>(i % 3);
        piece(world, group, "String" + std::to_string(i + 1), "cylinder", {x, top * 0.5f, z},
              {0.02f, top * 0.5f, 0.02f}, kWhite);
        // The centre is 0.3 above the string's top and the heart's tip reaches about 0.34 down, so
        // the two touch. Height and colour both follow i % 3: red balloons are the lowest and rose
        // ones the highest.
        heart(world, group, "Balloon" + std::to_string(i + 1), {x, top + 0.3f, z}, 0.7f,
              i % 3 == 0 ? kRed : (i % 3 == 1 ? kPink : kRose));
    }
}

// Planters of red roses at the arch's feet.
void roses(engine::World& world, SceneObject& parent) {
    SceneObject& group = world.createObject("Roses", &parent.transform());
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -5.5f : 5.5f;
        piece(world, group, "Planter" + std::to_string(side + 1), "box", {x, 0.3f, 12.0f}, {1.8f, 0.6f, 0.8f},
              Color(0.55f, 0.32f, 0.2f));
        // Six roses 0.28 apart cover 1.4 metres, centred on a planter 1.8 wide. The name index
        // runs on across the sides, giving Rose1 to Rose12.
        for (int i = 0; i < 6; ++i)
            piece(world, group, "Rose" + std::to_string(side * 6 + i + 1), "sphere",
                  {x - 0.7f + 0.28f * static_cast<float>(i), 0.75f + 0.08f * static_cast<float>(i % 2), 12.0f},
                  {0.26f, 0.26f, 0.26f}, kRed);
    }
}

void buildValentinDay(engine::World& world) {
    veradell::game::EventController& group = eventGroup(world, "ValentinDay", "2/1", "2/28");
    SceneObject& root = group.object();
    heartArch(world, root);
    balloons(world, root);
    roses(world, root);
    hangRow(world, root, "HeartBunting", {-12.0f, 4.6f, 16.0f}, {12.0f, 4.6f, 16.0f}, 18, {kRed, kPink, kWhite}, 0.8f,
            "sphere", {0.35f, 0.35f, 0.15f});
    eventPeople(world, group, "npcs/ValentinDay.json", {});
    eventSong(world, root,
              song("ValentinSong",
                   {{3, 1}, {7, 1}, {10, 2}, {8, 1},  {7, 1},  {5, 2}, {3, 1}, {5, 1}, {7, 1}, {3, 1}, {2, 4},
                    {3, 1}, {7, 1}, {10, 2}, {12, 1}, {10, 1}, {8, 2}, {7, 1}, {5, 1}, {3, 2}, {3, 4}},
                   0.42f, 0.2f));
}

} // namespace

void defineValentinDay(engine::World& world) { world.scenes().define(kValentinDayScene, buildValentinDay); }

} // namespace content
