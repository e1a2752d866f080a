/*
 * Builds a small outdoor scene in code and registers the builder under its scene name. The steps
 * run in order of need: the player exists before the camera rig that follows it, both go into the
 * GameState, and the conversation panel and legacy people then take that same state object.
 */
#include "content/ConversationPanel.h"
#include "content/LegacyPeople.h"
#include "content/PlayerKit.h"
#include "content/Scenes.h"
#include "content/TownPeople.h"
#include "content/UiParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"

namespace content {
namespace {

// The player on a yard with five NPCs standing a few metres in front.
void buildNpcYard(engine::World& world) {
    world.createObject("InputController").addComponent<veradell::game::InputController>();
    sunlight(world, "Sun", {50.0f, -30.0f, 0.0f});
    // A one metre slab centred at -0.5 has its top at y = 0, the height given for the player's
    // feet.
    block(world, "Yard", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f}, engine::Color(0.72f, 0.62f, 0.5f, 1.0f));
    engine::SceneObject& player = buildPlayer(world, {0.0f, 0.0f, -1.0f});
    engine::SceneObject& rig = buildCameraRig(world, &player);
    auto& hub = world.createObject("GameState").addComponent<veradell::game::GameState>();
    hub.CurrentPlayer = player;
    hub.MainCameraGame = rig;
    world.createObject("SoundPlayers").addComponent<engine::AudioSource>().spatialBlend = 1.0f;
    addNpcSpawner(world, "npcs/yard.json", world.createObject("NPC"));
    addConversationPanel(world, hub, ui::canvas(world, "Canvas"));
    addLegacyPeople(world, player, rig, hub);
}

} // namespace

void defineNpcYard(engine::World& world) { world.scenes().define(kNpcYardScene, buildNpcYard); }

} // namespace content
