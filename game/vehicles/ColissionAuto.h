#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class CarMiniGame;

// A kill collider: an object named "Auto" that hits it is destroyed, unless
// it is a car someone drives (it carries a CarController), which is never
// destroyed: the time-trial's own car (script's) goes back to the start instead.
class ColissionAuto : public engine::ComponentOf<ColissionAuto> {
public:
    engine::Ref<CarMiniGame> script; // may be empty

    void onCollision(const engine::Contact& contact) override;
};

} // namespace veradell::game
