#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// While enabled the sky follows this object and renders for cameraSet's
// camera (when set); disabled, it goes back to the player and the game
// camera.
class SkySetPlayer : public engine::ComponentOf<SkySetPlayer> {
public:
    engine::Ref<engine::SceneObject> cameraSet;

    void onEnable() override;
    void onDisable() override;
};

} // namespace veradell::game
