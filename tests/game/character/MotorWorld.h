#pragma once

#include "game/GameTestWorld.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/character/Character.h"
#include "game/input/InputController.h"
#include "game/interaction/PlayerUserActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {

// A game world with real physics: a floor whose top lies at y = 0, the input
// state, and helpers to make walls and characters.
class MotorWorld : public ::testing::Test {
protected:
    MotorWorld() {
        input = &tw->createObject("InputController").addComponent<game::InputController>();
        floor = &box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    engine::SceneObject& box(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
        engine::SceneObject& object = tw->createObject(name);
        object.transform().setPosition(centre);
        object.addComponent<engine::BoxCollider>().size = size;
        return object;
    }

    // A 2 m tall capsule of radius 0.3 standing on `feet` (its skin width
    // above it, where the capsule rests), set up before it becomes active,
    // as a scene would.
    game::Character& character(const std::string& name, engine::Vec3 feet, bool isPlayer = true) {
        engine::SceneObject& object = tw->createObject(name);
        object.setActive(false);
        auto& capsule = object.addComponent<engine::CharacterCapsule>();
        capsule.radius = 0.3f;
        capsule.height = 2.0f;
        object.transform().setPosition(feet + engine::Vec3(0.0f, capsule.skinWidth, 0.0f));
        object.addComponent<game::PlayerUserActions>();
        auto& motor = object.addComponent<game::Character>();
        motor.isPlayer = isPlayer;
        object.setActive(true);
        return motor;
    }

    void press(engine::Key key) { tw->system<engine::InputSystem>().pressKey(key); }
    void release(engine::Key key) { tw->system<engine::InputSystem>().releaseKey(key); }

    // Frames until the condition holds, or -1 after `limit` frames.
    template <class Condition>
    int stepUntil(Condition condition, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            tw.step();
            if (condition()) return frame;
        }
        return -1;
    }

    GameTestWorld tw;
    game::InputController* input = nullptr;
    engine::SceneObject* floor = nullptr;
};

} // namespace veradell::test
