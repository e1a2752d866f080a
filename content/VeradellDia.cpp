/*
 * Assembles the town's day scene and registers its builder under the main scene's name. The
 * ground, buildings, wall and fixtures come first, then the camera rig, input and menu, and after
 * them the parts that need the menu and the widgets on the canvases. The GameState hub is what
 * they share: it receives the music sources, rig and panels as they are made, and several builders
 * take it as an argument. Calls that use another's result fix part of the order: the menu takes
 * the hub, rig and trees, and the player's room takes the ghost.
 */
#include "content/AdsKit.h"
#include "content/ConversationPanel.h"
#include "content/DoorKit.h"
#include "content/ItemKit.h"
#include "content/MainMenu.h"
#include "content/PlayerKit.h"
#include "content/PlayerRoom.h"
#include "content/SceneSky.h"
#include "content/Scenes.h"
#include "content/TownAnimals.h"
#include "content/TownBroom.h"
#include "content/TownCar.h"
#include "content/TownChallenges.h"
#include "content/TownCity.h"
#include "content/TownClass.h"
#include "content/TownClocks.h"
#include "content/TownCutScene.h"
#include "content/TownDelivery.h"
#include "content/TownDoors.h"
#include "content/TownEffects.h"
#include "content/TownGhost.h"
#include "content/TownHouses.h"
#include "content/TownInformation.h"
#include "content/TownItems.h"
#include "content/TownMirror.h"
#include "content/TownPeople.h"
#include "content/UiParts.h"
#include "content/WaterKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameState.h"
#include "game/events/Birthday.h"
#include "game/input/InputController.h"
#include "game/menu/MenuGame.h"

#include <string>
#include <vector>

namespace content {
namespace {

using veradell::game::GameState;

// The school on the north side of the plaza, houses along the street to the
// south, trees between them: enough town to walk in until the full town and
// its people are built. Returns the root of the trees.
engine::SceneObject& buildTown(engine::World& world) {
    const engine::Color grass{0.38f, 0.62f, 0.32f};
    const engine::Color street{0.45f, 0.45f, 0.48f};
    const engine::Color school{0.86f, 0.74f, 0.55f};
    const engine::Color roof{0.62f, 0.22f, 0.18f};
    const engine::Color trunk{0.45f, 0.3f, 0.18f};
    const engine::Color leaves{0.2f, 0.48f, 0.22f};

    sunlight(world, "Directional Light", {50.0f, -30.0f, 0.0f});

    // The centre lies half the thickness below zero, which puts the surface people walk on at y 0.
    block(world, "Ground", {0.0f, -0.5f, 0.0f}, {160.0f, 1.0f, 160.0f}, grass);
    // The street and the plaza rise 0.02 above the ground, so that their surfaces do not lie in
    // the same plane as the grass and flicker.
    block(world, "Street", {0.0f, 0.01f, -12.0f}, {120.0f, 0.02f, 8.0f}, street);
    block(world, "Plaza", {0.0f, 0.01f, 10.0f}, {30.0f, 0.02f, 20.0f}, street);
    buildBuilding(world, "School", {0.0f, 4.0f, 32.0f}, {40.0f, 8.0f, 14.0f}, school, true);
    // The walls end at y 8 and the roof is 0.8 thick, so its centre is at 8.4. It juts out by 0.5
    // on each side.
    block(world, "SchoolRoof", {0.0f, 8.4f, 32.0f}, {41.0f, 0.8f, 15.0f}, roof);
    for (int i = 0; i < 6; ++i) {
        // Six houses at x -40, -24, -8, 8, 24 and 40. Each is 9 wide, which leaves gaps of 7
        // between them.
        const float x = -40.0f + 16.0f * static_cast<float>(i);
        const std::string house = "House" + std::to_string(i + 1);
        buildBuilding(world, house, {x, 2.5f, -24.0f}, {9.0f, 5.0f, 8.0f}, engine::Color(0.8f, 0.82f, 0.9f), false);
        block(world, (house + "Roof").c_str(), {x, 5.3f, -24.0f}, {9.6f, 0.6f, 8.6f}, roof);
    }
    engine::SceneObject& trees = world.createObject("Arboles");
    for (int i = 0; i < 8; ++i) {
        const float x = -28.0f + 8.0f * static_cast<float>(i);
        const std::string tree = "Tree" + std::to_string(i + 1);
        // The trunk is made without a parent and moved under the trees' root afterwards, so that
        // trunks and crowns can be reached through the one object this function returns.
        block(world, tree.c_str(), {x, 1.0f, 22.0f}, {0.4f, 2.0f, 0.4f}, trunk)
            .transform()
            .setParent(&trees.transform());
        engine::SceneObject& crown = world.createObject(tree + "Crown", &trees.transform());
        crown.transform().setPosition({x, 3.0f, 22.0f});
        crown.transform().setLocalScale({2.4f, 2.4f, 2.4f});
        paint(crown, "sphere", leaves);
    }
    return trees;
}

// An adobe wall round the town with a tiled cap, inside the edge of the
// ground and too high to jump: the town ends there.
void buildTownWall(engine::World& world) {
    const engine::Color adobe{0.82f, 0.62f, 0.45f};
    const engine::Color tiles{0.62f, 0.22f, 0.18f};
    constexpr float kInnerFace = 76.0f; // from the town's centre
    constexpr float kHeight = 2.6f;
    constexpr float kThickness = 0.6f;
    // The walls are placed by their centre line: 76 + 0.3 = 76.3. The outer face is then at 76.6,
    // inside the ground's edge at 80.
    constexpr float kMiddle = kInnerFace + kThickness * 0.5f;
    // Measured between the outer faces, 2 * 76.6 = 153.2, so that neighbouring walls overlap at
    // the corners and leave no gap.
    constexpr float kLength = 2.0f * (kInnerFace + kThickness);
    const struct {
        const char* name;
        float x;
        float z;
        bool alongX;
    } sides[] = {{"WallNorth", 0.0f, kMiddle, true},
                 {"WallSouth", 0.0f, -kMiddle, true},
                 {"WallEast", kMiddle, 0.0f, false},
                 {"WallWest", -kMiddle, 0.0f, false}};
    for (const auto& side : sides) {
        const engine::Vec3 size =
            side.alongX ? engine::Vec3(kLength, kHeight, kThickness) : engine::Vec3(kThickness, kHeight, kLength);
        // The cap is 0.2 wider in both directions and so overhangs by 0.1 on each side. Its height
        // is not taken from here but set to 0.2 below.
        const engine::Vec3 cap = size + engine::Vec3(0.2f, 0.0f, 0.2f);
        block(world, side.name, {side.x, kHeight * 0.5f, side.z}, size, adobe);
        block(world, (std::string(side.name) + "Cap").c_str(), {side.x, kHeight + 0.1f, side.z}, {cap.x, 0.2f, cap.z},
              tiles);
    }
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
    hub.Birthday = veradell::game::loadBirthday("birthdays.json");

    auto& sound = world.createObject("SoundPlayers").addComponent<engine::AudioSource>();
    // Fully positional: how loud the sound is depends on where it plays.
    sound.spatialBlend = 1.0f;

    engine::SceneObject& trees = buildTown(world);
    buildTownWall(world);
    addTownItems(world);
    addTownAnimals(world);
    addTownDoors(world);
    addTownPool(world);
    addTownInformation(world);
    addTownMirror(world);
    addTownBroom(world);
    // There is no body to follow yet, hence the null. The rig is needed this early because the
    // screen effects, sky, menu and car all take it.
    engine::SceneObject& rig = buildCameraRig(world, nullptr);
    addTownScreenEffects(world, rig);
    hub.MainCameraGame = rig;
    // Until play starts there is nobody to follow: the sky stays with the rig.
    addSky(world, rig, rig);

    engine::SceneObject& input = world.createObject("InputController");
    input.addComponent<veradell::game::InputController>();
    // The menu opens its pause panel with Escape itself.
    world.createObject("GameController").addComponent<veradell::game::GameController>().pauseWithEscape = false;

    engine::SceneObject& canvas = ui::canvas(world, "Canvas");
    // Must come before the car, people, ghost, houses and class, which take the menu or its NPC
    // root. The call for the people dereferences that root, so it has to be set by then.
    veradell::game::MenuGame& menu = addMainMenu(world, {hub, rig, trees});
    addTownCar(world, menu, rig);
    addTownPeople(world, *menu.NPC);
    veradell::game::EventGhost& ghost = addTownGhost(world, hub, menu);
    addPlayerRoom(world, ghost);
    addTownHouses(world, menu);
    addTownClass(world, menu);
    addTownCutScene(world);
    addTownCity(world);
    addTownClocks(world);
    // Every body of the creator may become the player.
    const std::vector<engine::SceneObject*> bodies =
        menu.Player ? playerBodies(*menu.Player) : std::vector<engine::SceneObject*>{};
    // If the menu holds no player the list is empty, and this call and the next still run, with no
    // bodies to work on.
    addInteractionProbe(world, bodies);
    buildUnderwaterView(world, bodies, &menu);

    addConversationPanel(world, hub, canvas);
    addTownChallenges(world, canvas);

    engine::SceneObject& waypointer = ui::area(world, canvas, "Waypointer", {0.0f, 0.0f}, {48.0f, 48.0f});
    waypointer.addComponent<engine::Image>().color = engine::Color::yellow();
    // Starts hidden; the hub keeps the reference through which it can be shown.
    waypointer.setActive(false);
    hub.Waypointer = waypointer;
    buildInteractionMarker(world, hub, canvas);
    addTownDelivery(world, hub);

    // Comes after the canvas's earlier widgets, so that it is drawn over them. It starts both
    // transparent and inactive.
    engine::SceneObject& black = ui::panel(world, canvas, "PanelBlack", engine::Color::clear());
    black.setActive(false);
    hub.PanelBlack = black;

    // The sorting order of 10 puts this canvas above the main one at 0, and so above the black
    // panel too.
    engine::SceneObject& information = ui::canvas(world, "CanvasManager", 10);
    engine::SceneObject& popup = ui::area(world, information, "PanelInformation", {0.0f, 200.0f}, {700.0f, 160.0f});
    engine::SceneObject& frame = ui::panel(world, popup, "Panel", engine::Color(1.0f, 1.0f, 1.0f, 0.9f));
    // 660 by 140 inside the 700 by 160 frame leaves a margin of 20 at the sides and 10 above and
    // below.
    ui::text(world, frame, "Text", {0.0f, 0.0f}, {660.0f, 140.0f}, 26);
    // Only the canvas is switched off. The pop-up under it stays active itself, so it appears as
    // soon as the canvas is switched on.
    information.setActive(false);
    hub.CanvasManager = information;
    hub.PanelInformation = popup;

    hub.DontLoad = {hubObject, input};
    addAdverts(world, hub);
}

} // namespace

// Passes the builder on without calling it, so nothing of the town is made at this point.
void defineVeradellDia(engine::World& world) { world.scenes().define(kMainScene, buildVeradellDia); }

} // namespace content
