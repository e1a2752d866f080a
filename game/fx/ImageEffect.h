#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <memory>

namespace veradell::game {

// What the screen effects share: on a camera's object, after the camera has
// rendered, the picture goes to the screen through a material made from
// CurShader, given its parameters first; without a shader it goes through
// unchanged. A device (or shader) that cannot run it disables it at start.
// Disabling it drops the material; the next use makes a fresh one.
class ImageEffect : public engine::Component {
public:
    std::shared_ptr<const engine::Shader> CurShader;
    std::shared_ptr<engine::Material> curMaterial;

    // Made from CurShader on first use and kept.
    engine::Material& material();

    void onStart() override;
    void onDisable() override;
    void onAfterCameraRender(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    void describe(engine::FieldWriter& out) const override;

protected:
    // ColorFX asks only about its shader.
    virtual bool needsImageEffectSupport() const { return true; }
    // Hands the material this effect's parameters.
    virtual void setProperties(engine::Material& material) = 0;
    virtual void describeParameters(engine::FieldWriter& out) const = 0;
};

} // namespace veradell::game
