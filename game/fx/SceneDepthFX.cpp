/*
 * Repeats the depth request every frame, so a camera that becomes the main one during play gets it
 * too, and passes DepthPower to the material.
 */
#include "game/fx/SceneDepthFX.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace veradell::game {

void SceneDepthFX::onFrame() {
    if (engine::Camera* main = engine::Camera::main()) main->depthTextureMode = engine::DepthTextureMode::Depth;
}

void SceneDepthFX::setProperties(engine::Material& material) { material.setFloat("_DepthPower", DepthPower); }

void SceneDepthFX::describeParameters(engine::FieldWriter& out) const { out.number("DepthPower", DepthPower); }

} // namespace veradell::game
