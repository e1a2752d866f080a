#pragma once

#include "engine/input/VirtualDevice.h"

#include <SDL.h>

namespace app {

// An SDL game controller as a device of the controller library, named after
// the controller. It reads the pad on every tick of the library and closes
// it when the device goes.
class GameControllerDevice : public engine::VirtualDevice {
public:
    // Takes the open controller over.
    explicit GameControllerDevice(SDL_GameController* controller);
    ~GameControllerDevice() override;

    SDL_JoystickID instanceId() const { return m_instanceId; }

    void update(std::uint64_t tick, float deltaTime) override;

private:
    SDL_GameController* m_controller;
    SDL_JoystickID m_instanceId;
};

} // namespace app
