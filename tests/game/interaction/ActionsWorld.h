/*
 * Builds the small scene that the interaction tests share: a floor, the hub, a sound source, a
 * marker with its camera, and a player with an animator and a hand. The constructor wires these to
 * each other through the hub and then steps once so that everything has started. Tests then lay
 * items or people in the scene, press a key through the helpers, and read the result from the
 * public pointers. Those pointers refer to objects that belong to the world, so they hold only
 * while the world and the object live.
 */
#pragma once

#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/interaction/WaypointInteraction.h"
#include "game/interaction/Weapon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {

// A player standing at the origin on a floor, with the hub, its sound
// template and its interaction marker, and helpers that lay items and
// people beside the player and press the two buttons.
class ActionsScene {
public:
    using Kind = game::Weapon::WeaponType;

    ActionsScene() {
        tw->service<engine::DeviceInfo>().setScreenSize(1280, 720);
        tw->createObject("InputController").addComponent<game::InputController>();
        SceneObject& floor = tw->createObject("Floor");
        // The box is 1 high and centred at -0.5, which puts its top surface at height 0.
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};

        // The hub must come before the marker and the player, because both builders store
        // references in it.
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        tw->createObject("SoundPlayers").addComponent<AudioSource>();
        buildMarker();
        buildPlayer();
        tw.step();
    }

    // An item lying on the floor at `at`, noticed through a trigger 0.9 round its grip.
    SceneObject& item(const std::string& name, Kind kind, Vec3 at, SceneObject* collection = nullptr) {
        SceneObject& object = tw->createObject(name, collection ? &collection->transform() : nullptr);
        // Kept inactive until the collider, type, collection and children are in place, so the
        // components wake with their final settings.
        object.setActive(false);
        object.transform().setPosition(at + Vec3(0.0f, 0.1f, 0.0f));
        // Tips the item onto its side. With a radius of 0.08 and its centre 0.1 up, it starts 0.02
        // clear of the floor.
        object.transform().setRotation(Quat::euler(0.0f, 0.0f, 90.0f));
        auto& capsule = object.addComponent<CapsuleCollider>();
        capsule.radius = 0.08f;
        capsule.height = 0.6f;
        object.addComponent<RigidBody>().angularDrag = 5.0f;
        auto& weapon = object.addComponent<game::Weapon>();
        weapon.weaponType = kind;
        weapon.itemCollection = collection;
        // The trigger sits on a child with its own tag, apart from the solid capsule on the item
        // itself.
        SceneObject& notice = tw->createObject("Pickup", &object.transform());
        notice.setTag("Weapon");
        auto& sphere = notice.addComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.9f;
        // A lamp starts unlit in two ways: the light component is disabled and its object is
        // inactive.
        if (kind == Kind::Lamp) {
            SceneObject& glass = tw->createObject("LinternaGlass", &object.transform());
            SceneObject& flame = tw->createObject("Light", &glass.transform());
            flame.addComponent<Light>().setEnabled(false);
            flame.setActive(false);
        }
        if (kind == Kind::Cosmetic) tw->createObject("Canopy", &object.transform()).addComponent<BoxCollider>();
        object.setActive(true);
        return object;
    }

    // A person's trigger volume at `at`, tagged "NPC".
    SceneObject& person(const std::string& name, Vec3 at) {
        SceneObject& object = tw->createObject(name);
        object.setTag("NPC");
        object.transform().setPosition(at);
        auto& box = object.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1.0f, 2.0f, 1.0f};
        // The centre is raised by 1, so the volume spans heights 0 to 2 above the given point.
        box.center = {0.0f, 1.0f, 0.0f};
        return object;
    }

    // One step with the key down and one with it up, so that two calls in a row count as two
    // separate presses.
    void press(Key key) {
        input().pressKey(key);
        tw.step();
        input().releaseKey(key);
        tw.step();
    }
    void pickUp() { press(Key::F); }
    // Picking up and dropping share a key, so what the press does depends on what the player is
    // holding.
    void drop() { press(Key::F); }
    void action() { press(Key::E); }
    InputSystem& input() { return tw->system<InputSystem>(); }

    // Sound copies of the template, in the order they were made.
    std::vector<AudioSource*> soundsOf(const std::shared_ptr<const AudioClip>& clip) {
        // Clips are matched by pointer, not by name, so a test has to pass the very clip object
        // the player was given.
        std::vector<AudioSource*> found;
        for (AudioSource* source : tw->findComponents<AudioSource>())
            if (source->clip == clip) found.push_back(source);
        return found;
    }

    bool animBool(const char* name) { return actions->animator->getBool(name); }

    // Declared before the pointers and built first, as the constructor body uses it from its first
    // line.
    GameTestWorld tw;
    game::GameState* hub = nullptr;
    game::WaypointInteraction* marker = nullptr;
    game::PlayerUserActions* actions = nullptr;
    SceneObject* player = nullptr;
    SceneObject* hand = nullptr;

private:
    static std::shared_ptr<const AudioClip> clip(const char* name, float length) {
        auto made = std::make_shared<AudioClip>();
        made->name = name;
        made->length = length;
        return made;
    }

    void buildMarker() {
        SceneObject& lens = tw->createObject("Main Camera");
        lens.setTag("MainCamera");
        lens.transform().setPosition({0.0f, 2.0f, -6.0f});
        lens.addComponent<Camera>();
        marker = &lens.addComponent<game::WaypointInteraction>();
        SceneObject& canvas = tw->createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& icon = tw->createObject("Pointer", &canvas.transform());
        icon.addComponent<RectTransform>().sizeDelta = {48.0f, 48.0f};
        marker->img = icon.addComponent<Image>();
        marker->pointer = icon;
        for (int i = 0; i < 3; ++i) marker->Images.push_back(Sprite::fromTexture(nullptr));
        // The marker begins switched off with its icon hidden, so a test that sees either one on
        // knows that something turned it on.
        marker->setEnabled(false);
        icon.setActive(false);
        hub->WaypointInteraction = *marker;
    }

    void buildPlayer() {
        player = &tw->createObject("Player");
        player->setTag("Player");
        // Inactive while it is put together, so the player's components do not start before the
        // animator, hand and clips are assigned.
        player->setActive(false);
        auto& capsule = player->addComponent<CharacterCapsule>();
        capsule.radius = 0.3f;
        capsule.height = 2.0f;
        capsule.center = {0.0f, 1.0f, 0.0f};
        // Lifted by the capsule's skin width, so that the player does not start in contact with
        // the floor surface.
        player->transform().setPosition({0.0f, capsule.skinWidth, 0.0f});
        actions = &player->addComponent<game::PlayerUserActions>();

        AnimatorGraphBuilder graph("Player");
        // The graph declares the carry flags and the punch trigger that the tests read and set by
        // name. Its two states are plain one-second loops.
        for (const char* carry : {"GrabSingleItem", "Umbrella", "Lamp"}) graph.boolParameter(carry);
        graph.triggerParameter("Punch");
        graph.state("Grounded", 1.0f).loop();
        graph.state("Other", 1.0f).loop();
        auto& animation = player->addComponent<AnimationController>();
        animation.graph = graph.build();
        actions->animator = animation;

        hand = &tw->createObject("RightHandPoint", &player->transform());
        hand->transform().setLocalPosition({-0.3f, 1.0f, 0.3f});
        actions->hand = *hand;
        actions->audiopickup = clip("PickUp", 0.3f);
        actions->audiolantern = clip("Lantern", 1.6f);
        player->setActive(true);
        // Registered last, when the player is complete and active.
        hub->CurrentPlayer = *player;
    }
};

// The scene as a test fixture; tables of cases make an ActionsScene each.
class ActionsWorld : public ::testing::Test, public ActionsScene {};

} // namespace veradell::test
