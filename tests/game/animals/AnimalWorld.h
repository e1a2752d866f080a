/*
 * Builds the small world the animal tests run in and gives them the moves they share. The
 * constructor lays the floor, sets up the hub and the player and then bakes the navigation mesh,
 * so animals are added to a world that is ready to walk on. Animals are handed out inactive, to be
 * configured and then activated by the test. Helpers that move the player or press a key also step
 * the world, so their effects can be checked as soon as they return.
 */
#pragma once

#include "support/TestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/SphereCollider.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalStepDriver.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"
#include "game/interaction/PlayerUserActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {

// A baked floor 60 m across with the hub and its sound template, a player
// with hands far off in a corner, and helpers that place animals and patrol
// points, move the player and press the use button.
class AnimalScene {
public:
    // The animal's trigger volume: the player is near inside it.
    static constexpr float kNotice = 2.0f;
    // Adds to kNotice: the capsule touches the trigger while the player's origin is still 2.3 m
    // away.
    static constexpr float kPlayerRadius = 0.3f;

    AnimalScene() {
        tw->createObject("InputController").addComponent<game::InputController>();
        SceneObject& floor = tw->createObject("Floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        // One metre thick and centred at -0.5, so the walking surface is at height 0.
        floor.addComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};
        // Must exist before buildPlayer, which stores the player in it.
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        tw->createObject("SoundPlayers").addComponent<AudioSource>();
        buildPlayer();
        // The bake comes after the floor is in place. A test that adds an obstacle later has to
        // bake again.
        tw->system<NavigationSystem>().rebake(tw.world());
        tw.step();
        bark->name = "Bark";
        bark->length = 0.3f;
    }

    // Returns the controller on an inactive object; nothing runs until the caller sets its fields
    // and activates it. The order of places is the order of the patrol indices.
    game::AnimalController& animal(Vec3 at, const std::vector<SceneObject*>& places = {}) {
        SceneObject& object = tw->createObject("Animal");
        object.setActive(false);
        object.transform().setPosition(at);
        auto& capsule = object.addComponent<CharacterCapsule>();
        capsule.radius = 0.25f;
        capsule.height = 0.6f;
        // Half the height, which puts the object's origin at the animal's feet.
        capsule.center = {0.0f, 0.3f, 0.0f};
        auto& reach = object.addComponent<SphereCollider>();
        reach.isTrigger = true;
        reach.radius = kNotice;
        reach.center = {0.0f, 0.5f, 0.0f};
        auto& agent = object.addComponent<NavAgent>();
        agent.radius = 0.3f;
        agent.height = 0.6f;
        AnimatorGraphBuilder graph("Animal");
        // The graph declares the CanMove parameter that the tests read back.
        graph.floatParameter("Horizontal").boolParameter("CanMove");
        graph.state("Idle", 1.0f).loop();
        object.addComponent<AnimationController>().graph = graph.build();
        auto& controller = object.addComponent<game::AnimalController>();
        for (SceneObject* place : places) controller.PlacesPatrol.emplace_back(*place);
        // Every animal shares this one clip, which is how barks() recognises its sound.
        controller.audio1 = bark;
        object.addComponent<game::AnimalStepDriver>();
        return controller;
    }

    // A bare marker without a collider, so it neither blocks the way nor calls for a new bake.
    SceneObject& place(const char* name, Vec3 at) {
        SceneObject& object = tw->createObject(name);
        object.transform().setPosition(at);
        return object;
    }

    void putPlayer(Vec3 at) {
        player->getComponent<CharacterCapsule>()->teleport(at);
        // Gives the trigger contact and the animal's reaction time to happen before the caller
        // checks them.
        tw.step(2);
    }
    // Still on the floor, whose edges are at 30 m, but far outside the notice and flight ranges
    // used near the origin.
    void putPlayerFar() { putPlayer({-28.0f, 0.0f, -28.0f}); }

    // Press and release each get a step of their own, so repeated calls are seen as separate
    // presses and not as one held key.
    void pressUse() {
        input().pressKey(Key::F);
        tw.step();
        input().releaseKey(Key::F);
        tw.step();
    }
    InputSystem& input() { return tw->system<InputSystem>(); }

    // Counts the sources that hold the bark clip, playing or not, so a bark counts until its
    // source is destroyed.
    std::size_t barks() {
        std::size_t count = 0;
        for (AudioSource* source : tw->findComponents<AudioSource>())
            if (source->clip == bark) ++count;
        return count;
    }

    // Horizontal distance; leaving out height keeps the gap between mesh and floor from affecting
    // the result.
    static float flat(Vec3 a, Vec3 b) { return Vec3::distance(Vec3(a.x, 0.0f, a.z), Vec3(b.x, 0.0f, b.z)); }

    // Owns the objects that the raw pointers below refer to, so those are valid for as long as
    // this world keeps them.
    TestWorld tw;
    game::GameState* hub = nullptr;
    SceneObject* player = nullptr;
    SceneObject* hand = nullptr;
    game::PlayerUserActions* actions = nullptr;
    std::shared_ptr<AudioClip> bark = std::make_shared<AudioClip>();

private:
    void buildPlayer() {
        player = &tw->createObject("Player");
        player->setTag("Player");
        // Kept inactive until the animator and the hand are assigned, so the player's components
        // do not start half set up.
        player->setActive(false);
        auto& capsule = player->addComponent<CharacterCapsule>();
        capsule.radius = kPlayerRadius;
        capsule.height = 2.0f;
        capsule.center = {0.0f, 1.0f, 0.0f};
        // Raised by the skin width so that the capsule starts just clear of the floor.
        player->transform().setPosition({-28.0f, capsule.skinWidth, -28.0f});
        actions = &player->addComponent<game::PlayerUserActions>();
        AnimatorGraphBuilder graph("Player");
        graph.boolParameter("GrabItemfront").boolParameter("GrabSingleItem");
        graph.state("Grounded", 1.0f).loop();
        auto& animation = player->addComponent<AnimationController>();
        animation.graph = graph.build();
        actions->animator = animation;
        // A child of the player, so whatever is carried moves along with it.
        hand = &tw->createObject("HandPoint", &player->transform());
        hand->transform().setLocalPosition({0.0f, 1.0f, 0.4f});
        actions->hand = *hand;
        player->setActive(true);
        hub->CurrentPlayer = *player;
    }
};

// Keeps the scene separate from the test fixture, so that a test can also build several scenes in
// a loop.
class AnimalWorld : public ::testing::Test, public AnimalScene {};

} // namespace veradell::test
