/*
 * Builds a scene with just the character creator on a lawn. The game's camera rig is made first
 * but switched off, so that the creator's own camera shows the stage. Pressing Play swaps the two
 * cameras, hides the creator's canvas and starts the game with the chosen body.
 */
#include "content/CreatorStage.h"
#include "content/PlayerKit.h"
#include "content/Scenes.h"
#include "content/UiParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/input/DetecGamePad.h"
#include "game/input/InputController.h"

namespace content {
namespace {

using engine::Ref;
using engine::SceneObject;
using veradell::game::CharacterSelector;

// The creator alone on a lawn: choose a student, press Play and walk off the stage.
void buildCreator(engine::World& world) {
    auto& hub = world.createObject("GameState").addComponent<veradell::game::GameState>();
    world.createObject("SoundPlayers").addComponent<engine::AudioSource>().spatialBlend = 1.0f;
    world.createObject("InputController").addComponent<veradell::game::InputController>();
    sunlight(world, "Directional Light", {50.0f, -30.0f, 0.0f});
    block(world, "Lawn", {0.0f, -0.05f, 0.0f}, {60.0f, 0.1f, 60.0f}, engine::Color(0.38f, 0.62f, 0.32f, 1.0f));

    // Placed so that the stage stands in the middle of the lawn.
    SceneObject& player = world.createObject("Player");
    // The stage spot is -49.45, 11, 46.43 in the player's space, so the sum is 0, 0.3, 0: the 0.3
    // thick stage rests on the lawn, whose top is at 0. Change this together with that spot.
    player.transform().setPosition({49.45f, -10.7f, -46.43f});
    SceneObject& rig = buildCameraRig(world, &player);
    rig.setActive(false);
    hub.MainCameraGame = rig;

    // The Play handler outlives this function, so it holds Refs to the objects.
    Ref<SceneObject> gameCamera = rig;
    Ref<SceneObject> root = player;
    CreatorStageSetup setup;
    // The handler looks the creator up when pressed, because the selector does not exist yet while
    // the setup is filled in. PlayGame comes last, once the game camera is on.
    setup.onPlay = [gameCamera, root] {
        auto* creator = root->getComponentInChildren<CharacterSelector>(true);
        creator->camaraSelector->setActive(false);
        if (engine::Transform* canvas = root->transform().find("CanvasCreator")) canvas->object().setActive(false);
        gameCamera->setActive(true);
        creator->PlayGame();
    };
    Ref<CharacterSelector> selector = buildCreatorStage(world, player, setup);
    // Can be set only now, since buildCreatorStage makes the selector.
    selector->cameratest = *rig.getComponent<Tovrel::Camera::CameraTest>();

    // Says in a corner whether the device is a television.
    engine::SceneObject& status = ui::canvas(world, "CanvasStatus", 6);
    auto& detector = world.createObject("DetecGamePad").addComponent<veradell::game::DetecGamePad>();
    detector.texto =
        *ui::text(world, status, "Device", {440.0f, 330.0f}, {380.0f, 30.0f}, 16).getComponent<engine::Text>();
}

} // namespace

void defineCreator(engine::World& world) { world.scenes().define(kCreatorScene, buildCreator); }

} // namespace content
