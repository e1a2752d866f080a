#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// The two on-screen ways to steer a car, as the scene sets them; nothing reads them.
class VehicleInput : public engine::ComponentOf<VehicleInput> {
public:
    engine::Ref<engine::SceneObject> TiltInput;
    engine::Ref<engine::SceneObject> JoyStickInput;
    bool mode = false;
};

} // namespace veradell::game
