#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CarController;

// Drives the CarController on its object from the player's input: the
// virtual axes "Horizontal" (steering) and "Vertical" (throttle, below zero
// brake and reverse), or the active controller's left stick (the on-screen
// stick on a touch screen), whichever is pushed further, and Space or the
// controller's first action as the handbrake. Disabled, it lets go of the car.
class CarUserControl : public ComponentOf<CarUserControl> {
public:
    Ref<CarController> car; // on the same object; found at creation when empty

    void onCreate() override;
    void onDisable() override;
    void onFrame() override;
};

} // namespace engine
