#pragma once

#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

#include <memory>

namespace engine::inputtest {

// A headless world with the three input systems in their frame order (the
// world may already install them).
class InputTestWorld {
public:
    static constexpr float kDelta = 1.0f / 64.0f; // exact in binary, so script times fall on known frames

    InputTestWorld()
        : world(settings()), input(ensure<InputSystem>()), registry(ensure<VirtualInputSystem>()),
          controllers(ensure<ControllerSystem>()) {}

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(kDelta);
    }

    World world;
    InputSystem& input;
    VirtualInputSystem& registry;
    ControllerSystem& controllers;

private:
    static WorldSettings settings() {
        WorldSettings s;
        s.echoLog = false;
        s.captureLog = true;
        return s;
    }

    template <class S>
    S& ensure() {
        return world.system<S>();
    }
};

} // namespace engine::inputtest
