/*
 * Sets up a camera flight that a trigger box in the street starts. A disabled Director holds an
 * eight-second timeline that shows the camera and moves it through three keys, and a
 * CutSceneActivator on the trigger links the box to the director. The timeline's last signal calls
 * back into that activator.
 */
#include "content/TownCutScene.h"

#include "engine/core/World.h"
#include "engine/kits/Director.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/npc/CutSceneActivator.h"

namespace content {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kFlightSeconds = 8.0f;

// The two points must differ, since their difference gives the view direction.
engine::TransformKey key(float time, Vec3 eye, Vec3 lookAt) { return {time, eye, Quat::lookRotation(lookAt - eye)}; }

} // namespace

void addTownCutScene(engine::World& world) {
    engine::SceneObject& camera = world.createObject("StreetCutSceneCamera");
    auto& lens = camera.addComponent<engine::Camera>();
    lens.depth = 2.0f;
    lens.farClip = 150.0f;
    camera.setActive(false);

    engine::SceneObject& player = world.createObject("StreetCutScene");
    auto& director = player.addComponent<engine::Director>();
    engine::Timeline& timeline = director.timeline;
    timeline.duration = kFlightSeconds;
    timeline.activations.push_back({camera, 0.0f, kFlightSeconds});
    timeline.transforms.push_back({camera,
                                   {key(0.0f, {-56.0f, 7.0f, -4.0f}, {-40.0f, 2.0f, -22.0f}),
                                    key(4.0f, {-20.0f, 4.5f, -9.0f}, {-8.0f, 2.0f, -22.0f}),
                                    key(kFlightSeconds, {20.0f, 9.0f, -2.0f}, {30.0f, 2.0f, -22.0f})},
                                   engine::Ease::Linear});
    // Left disabled so that the flight doesn't begin with the town; the activator below receives
    // the director.
    director.setEnabled(false);

    engine::SceneObject& trigger = world.createObject("StreetCutSceneTrigger");
    trigger.transform().setPosition({-52.0f, 1.5f, -12.0f});
    auto& box = trigger.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.0f, 3.0f, 8.0f};
    auto& activator = trigger.addComponent<veradell::game::CutSceneActivator>();
    activator.TriggerBox = box;
    activator.Director = director;
    engine::Ref<veradell::game::CutSceneActivator> back(activator);
    // Added last because it needs the activator, which itself needs the director. It falls at 8
    // seconds, the moment the camera's activation ends.
    timeline.signals.push_back({kFlightSeconds, [back] {
                                    if (back) back->ReactiveCamera();
                                }});
}

} // namespace content
