#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class CarMiniGame;

// A zone of the course that sends a car tagged "Auto" entering it back to the start.
class RestartMiniGameCar : public engine::ComponentOf<RestartMiniGameCar> {
public:
    engine::Ref<CarMiniGame> script;

    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace veradell::game
