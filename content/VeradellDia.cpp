#include "content/Scenes.h"
#include "content/UiParts.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/input/InputController.h"

namespace content {
namespace {

using veradell::game::GameState;

// Buttons reach the hub through its instance: a hub that came with a later
// copy of this scene destroys itself, the first one stays.
std::function<void()> onHub(void (GameState::*operation)()) {
    return [operation] {
        GameState& hub = *GameState::Instance();
        (hub.*operation)();
    };
}

engine::SceneObject& cameraRig(engine::World& world) {
    engine::SceneObject& rig = world.createObject("CameraRig");
    engine::Transform* parent = &rig.transform();
    engine::SceneObject* link = nullptr;
    std::string_view path = veradell::game::GlobalsKeys::CameraPath;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        link = &world.createObject(std::string(path.substr(0, slash)), parent);
        parent = &link->transform();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    link->setTag("MainCamera");
    link->addComponent<engine::Camera>().farClip = 400.0f;
    link->addComponent<engine::AudioListener>();
    rig.transform().setPosition({0.0f, 1.6f, -4.0f});
    return rig;
}

engine::AudioSource& music(engine::World& world, engine::SceneObject& hub, std::string name) {
    auto& source = world.createObject(std::move(name), &hub.transform()).addComponent<engine::AudioSource>();
    source.loop = true;
    return source;
}

// The town's day scene: the hub with its panels, the sound template, the
// camera rig, the input state and the frame-rate controller.
void buildVeradellDia(engine::World& world) {
    engine::SceneObject& hubObject = world.createObject("GameState");
    auto& hub = hubObject.addComponent<GameState>();
    hub.mainGame = music(world, hubObject, "MusicEvent");
    hub.asMain = music(world, hubObject, "MusicAmbience");

    auto& sound = world.createObject("SoundPlayers").addComponent<engine::AudioSource>();
    sound.spatialBlend = 1.0f;

    engine::SceneObject& rig = cameraRig(world);
    hub.MainCameraGame = rig;

    engine::SceneObject& input = world.createObject("InputController");
    input.addComponent<veradell::game::InputController>();
    world.createObject("GameController").addComponent<veradell::game::GameController>();

    engine::SceneObject& canvas = ui::canvas(world, "Canvas");
    engine::SceneObject& pause = ui::area(world, canvas, "PanelPause", {0.0f, 0.0f}, {1280.0f, 720.0f});
    ui::button(world, pause, "Button Save", "ui_save", {-540.0f, 320.0f}, {180.0f, 56.0f}, onHub(&GameState::SaveGame));
    ui::button(world, pause, "Button Load", "ui_load", {-340.0f, 320.0f}, {180.0f, 56.0f}, onHub(&GameState::LoadGame));
    hub.PanelPause = pause;

    engine::SceneObject& conversation = ui::panel(world, canvas, "PanelConversation", engine::Color(0, 0, 0, 0.6f));
    ui::text(world, conversation, "NameNPC", {0.0f, -180.0f}, {900.0f, 50.0f}, 32);
    ui::text(world, conversation, "TextConversation", {0.0f, -240.0f}, {900.0f, 80.0f}, 26);
    conversation.setActive(false);
    hub.PanelConversation = conversation;

    engine::SceneObject& waypointer = ui::area(world, canvas, "Waypointer", {0.0f, 0.0f}, {48.0f, 48.0f});
    waypointer.addComponent<engine::Image>().color = engine::Color::yellow();
    waypointer.setActive(false);
    hub.Waypointer = waypointer;

    engine::SceneObject& black = ui::panel(world, canvas, "PanelBlack", engine::Color::clear());
    black.setActive(false);
    hub.PanelBlack = black;

    engine::SceneObject& information = ui::canvas(world, "CanvasManager", 10);
    engine::SceneObject& popup = ui::area(world, information, "PanelInformation", {0.0f, 200.0f}, {700.0f, 160.0f});
    engine::SceneObject& frame = ui::panel(world, popup, "Panel", engine::Color(1.0f, 1.0f, 1.0f, 0.9f));
    ui::text(world, frame, "Text", {0.0f, 0.0f}, {660.0f, 140.0f}, 26);
    information.setActive(false);
    hub.CanvasManager = information;
    hub.PanelInformation = popup;

    hub.DontLoad = {hubObject, input};
}

} // namespace

void defineVeradellDia(engine::World& world) { world.scenes().define(kMainScene, buildVeradellDia); }

} // namespace content
