/*
 * Gives each rendering test a fresh world plus short ways to fill it. The helpers return
 * references to components that live in that world, so they must not be used after the fixture is
 * gone.
 */
#pragma once

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {

using namespace engine;

// A world with the render system and helpers to place cameras and boxes.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {}

    RenderSystem& render() { return world->system<RenderSystem>(); }

    Camera& camera(const std::string& name, Vec3 position = {}, Quat rotation = {}) {
        SceneObject& object = world->createObject(name);
        object.transform().setPositionAndRotation(position, rotation);
        return object.addComponent<Camera>();
    }

    MeshRenderer& box(const std::string& name, Vec3 position) {
        SceneObject& object = world->createObject(name);
        object.transform().setPosition(position);
        // No material is set here; a test that needs one assigns it itself.
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = Mesh::primitive("box");
        return renderer;
    }

    // The arrow reaches the engine's world, while the dot reaches the test's own helpers such as
    // step() and log().
    TestWorld world;
};

} // namespace veradell::test
