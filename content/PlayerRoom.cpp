/*
 * Puts the player's house into a scene: walls, roof, lamp, bed and desk, placed by fixed world
 * coordinates. The bed gathers the pieces it works with, namely a trigger box, a lying spot, a
 * sleep sound and a black screen panel, and is handed the ghost event and NPC manager afterwards.
 * The sound and the panel start switched off. Their clip and graph are made in code here.
 */
#include "content/PlayerRoom.h"

#include "content/ComputerKit.h"
#include "content/DoorKit.h"
#include "content/PlayerKit.h"
#include "content/SoundMaking.h"
#include "content/UiParts.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "game/core/AnimatedAlpha.h"
#include "game/events/Bed.h"
#include "game/events/EventCollider.h"
#include "game/ghost/EventGhost.h"
#include "game/npc/NPCManagerv2.h"

#include <cmath>

namespace content {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Centre of the walls: at y = 2.5 a height of 5 reaches from 0 to 5. The bed and desk have world
// positions of their own, so moving the house means moving them too.
const Vec3 kHouse{58.0f, 2.5f, -24.0f};
// The bed lies along x against the back wall, its head to the west.
const Vec3 kBed{54.95f, 0.0f, -27.1f};
// Follows from the mattress in buildBed, centred at 0.42 and 0.16 thick: 0.42 + 0.08 = 0.5. Change
// them together.
constexpr float kMattressTop = 0.5f;

std::shared_ptr<const engine::AudioClip> sleepSound() {
    // Written once, on first use, and shared afterwards.
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        SoundNoise noise;
        float low = 0.0f;
        return writtenClip("Sleeping", 8.0f, [&](float t) {
            // Moves 1.5 percent of the way to a new noise value per sample, which dulls the hiss
            // to a rumble. The value carries over from one sample to the next, so the result
            // depends on their order.
            low += 0.015f * (noise.next() - low);
            // Slow breaths, in and out every four seconds, over a low hum.
            const float breath = std::pow(0.5f - 0.5f * std::cos(6.2831853f * t / 4.0f), 2.0f);
            // The eight seconds hold two whole breaths and 880 whole turns of the hum, so both are
            // back at their starting point when the clip loops.
            return 3.0f * low * breath + 0.03f * std::sin(6.2831853f * 110.0f * t);
        });
    }();
    return clip;
}

// Black over the screen: closing over a second and a half, held shut, and opening again.
std::shared_ptr<const engine::AnimatorGraph> eyelidGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Eyelids");
    graph.floatParameter("EyesShut");
    graph.triggerParameter("Sleep").triggerParameter("GetUp");
    graph.state("Open", 1.0f).loop().curve("EyesShut", {{0.0f, 0.0f}, {1.0f, 0.0f}});
    graph.state("Closing", 1.5f).curve("EyesShut", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    // No timed exit leads out of here, so the screen stays black until a trigger moves it on.
    graph.state("Shut", 1.0f).loop().curve("EyesShut", {{0.0f, 1.0f}, {1.0f, 1.0f}});
    graph.state("Opening", 1.5f).curve("EyesShut", {{0.0f, 1.0f}, {1.0f, 0.0f}});
    graph.anyStateTransition("Closing").when("Sleep", ConditionMode::If);
    graph.transition("Closing", "Shut").exitTime(1.0f);
    graph.anyStateTransition("Opening").when("GetUp", ConditionMode::If);
    graph.transition("Opening", "Open").exitTime(1.0f);
    return graph.build();
}

SceneObject& buildEyelids(engine::World& world) {
    SceneObject& canvas = ui::canvas(world, "CanvasEyes", 9);
    // Fully clear at first; AnimatedAlpha is given EyesShut to work from.
    SceneObject& panel = ui::panel(world, canvas, "PanelEyes", Color{0.0f, 0.0f, 0.0f, 0.0f});
    auto& animation = panel.addComponent<engine::AnimationController>();
    animation.graph = eyelidGraph();
    auto& shut = panel.addComponent<veradell::game::AnimatedAlpha>();
    shut.animator = animation;
    shut.parameter = "EyesShut";
    shut.graphics = {*panel.getComponent<engine::Image>()};
    panel.setActive(false);
    return panel;
}

veradell::game::Bed& buildBed(engine::World& world) {
    const Color wood{0.42f, 0.27f, 0.16f, 1.0f};
    block(world, "BedFrame", kBed + Vec3(0.0f, 0.17f, 0.0f), {2.1f, 0.34f, 1.1f}, wood);
    block(world, "BedHead", kBed + Vec3(-1.0f, 0.5f, 0.0f), {0.1f, 1.0f, 1.1f}, wood);
    SceneObject& mattress = block(world, "Mattress", kBed + Vec3(0.05f, 0.42f, 0.0f), {1.95f, 0.16f, 1.0f},
                                  Color{0.85f, 0.85f, 0.9f, 1.0f});
    block(world, "Pillow", kBed + Vec3(-0.72f, kMattressTop + 0.05f, 0.0f), {0.35f, 0.1f, 0.7f}, Color::white());
    // Sunk half a centimetre into the mattress (0.51 - 0.015 = 0.495), so the two faces do not lie
    // in one plane.
    block(world, "Blanket", kBed + Vec3(0.4f, kMattressTop + 0.01f, 0.0f), {1.2f, 0.03f, 1.04f},
          Color{0.2f, 0.35f, 0.6f, 1.0f});

    SceneObject& reach = world.createObject("BedColliders");
    // With its depth of 2.4 the box covers z from -0.5 to 1.9 off the bed's middle, so it reaches
    // out into the room and stops short of the back wall. As a trigger it does not block walking.
    reach.transform().setPosition(kBed + Vec3(0.0f, 1.0f, 0.7f));
    auto& box = reach.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.6f, 2.0f, 2.4f};
    reach.addComponent<veradell::game::EventCollider>();

    // Lying on the back, the head to the pillow: the lying pose puts the head at the spot's -z.
    SceneObject& spot = world.createObject("PlacesSIT");
    spot.transform().setPosition(kBed + Vec3(0.05f, kMattressTop, 0.0f));
    // A quarter turn takes -z to -x, the side with the pillow.
    spot.transform().setRotation(Quat::euler(0.0f, 90.0f, 0.0f));

    SceneObject& sound = world.createObject("AudioSleep");
    auto& source = sound.addComponent<engine::AudioSource>();
    source.clip = sleepSound();
    source.loop = true;
    source.volume = 0.6f;
    // Switching the object on starts the loop, so the sound needs no separate play call.
    source.playOnActivate = true;
    sound.setActive(false);

    auto& bed = mattress.addComponent<veradell::game::Bed>();
    bed.colliders = reach;
    bed.placesSIT = spot;
    bed.AudioSleep = sound;
    bed.PanelEyes = buildEyelids(world);
    return bed;
}

void buildDesk(engine::World& world) {
    const Color desk{0.55f, 0.4f, 0.25f, 1.0f};
    block(world, "DeskTop", {61.8f, 0.74f, -24.0f}, {0.7f, 0.04f, 1.4f}, desk);
    // Legs 0.72 high meet the underside of the top, 0.74 - 0.02; its upper face at 0.76 is where
    // the computer stands.
    for (const float z : {-24.62f, -23.38f})
        for (const float x : {61.5f, 62.1f}) block(world, "DeskLeg", {x, 0.36f, z}, {0.05f, 0.72f, 0.05f}, desk);
    buildChair(world, "DeskChair", {61.0f, 0.0f, -24.0f}, 90.0f, Color{0.3f, 0.4f, 0.55f, 1.0f});
    // Facing the chair, on the desk top.
    buildComputer(world, world.createObject("PlayerComputer"), {61.8f, 0.76f, -24.0f}, -90.0f);
    block(world, "Wardrobe", {61.4f, 1.0f, -27.1f}, {1.4f, 2.0f, 0.9f}, Color{0.5f, 0.33f, 0.2f, 1.0f});
    // Its top at 0.015 lies just above the floor's 0.01, so the floor does not hide it.
    block(world, "Rug", {57.8f, 0.01f, -24.5f}, {2.4f, 0.01f, 1.6f}, Color{0.65f, 0.2f, 0.2f, 1.0f});
}

} // namespace

void addPlayerRoom(engine::World& world, veradell::game::EventGhost& ghost) {
    buildBuilding(world, "CasaJugador", kHouse, {9.0f, 5.0f, 8.0f}, Color{0.95f, 0.78f, 0.55f, 1.0f}, false);
    // Centred at 5.3 and 0.6 thick, it rests on the wall tops at 5.0 and overhangs by 0.3 on the
    // four sides.
    block(world, "CasaJugadorRoof", kHouse + Vec3(0.0f, 2.8f, 0.0f), {9.6f, 0.6f, 8.6f},
          Color{0.62f, 0.22f, 0.18f, 1.0f});
    block(world, "CasaJugadorFloor", kHouse + Vec3(0.0f, -2.495f, 0.0f), {8.4f, 0.01f, 7.4f},
          Color{0.6f, 0.45f, 0.3f, 1.0f});
    auto& lamp = world.createObject("RoomLamp").addComponent<engine::Light>();
    lamp.transform().setPosition(kHouse + Vec3(0.0f, 1.8f, 0.0f));
    lamp.type = engine::LightType::Point;
    lamp.color = Color{1.0f, 0.85f, 0.6f, 1.0f};
    lamp.intensity = 1.5f;
    lamp.range = 8.0f;

    veradell::game::Bed& bed = buildBed(world);
    bed.EventGhost = ghost;
    // A scene without the manager leaves the bed's field unset; one that has it must create it
    // before this call.
    if (SceneObject* people = world.findPath("/NPCManager"))
        bed.NPCManager = people->getComponent<veradell::game::NPCManagerv2>();
    buildDesk(world);
}

} // namespace content
