#pragma once

#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "support/TestWorld.h"

#include <memory>

namespace veradell::test {

using namespace engine;

// A test world with its three input systems at hand, stepped in frames of
// 1/64 s.
class InputTestWorld {
public:
    static constexpr float kDelta = 1.0f / 64.0f; // exact in binary, so script times fall on known frames

    InputTestWorld()
        : input(world.system<InputSystem>()), registry(world.system<VirtualInputSystem>()),
          controllers(world.system<ControllerSystem>()) {}

    void step(int frames = 1) { tw.step(frames); }

    TestWorld tw{kDelta};
    World& world = tw.world();
    InputSystem& input;
    VirtualInputSystem& registry;
    ControllerSystem& controllers;
};

} // namespace veradell::test
