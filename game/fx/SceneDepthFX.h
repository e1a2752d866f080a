#pragma once

#include "game/fx/ImageEffect.h"

namespace veradell::game {

// Shows the scene's depth, raised to DepthPower. It asks the main camera
// for a depth texture every frame.
class SceneDepthFX : public engine::ComponentOf<SceneDepthFX, ImageEffect> {
public:
    float DepthPower = 1.0f;

    void onFrame() override;

protected:
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
