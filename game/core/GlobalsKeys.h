#pragma once

#include <string_view>

namespace veradell::game {

struct GlobalsKeys {
    // From the camera rig's root to the object that carries the game camera.
    static constexpr std::string_view CameraPath = "Pivot/SpringArm/CollisionSocket/Main Camera";
};

} // namespace veradell::game
