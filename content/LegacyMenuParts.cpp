/*
 * Hands over from the legacy menu to another scene and flies a camera from the keyboard, each in a
 * single engine callback: enabling requests a scene load, and each frame turns the view before
 * moving along it.
 */
#include "content/LegacyMenuParts.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "game/menu/MenuGame.h"

namespace content {
namespace {

float axis(engine::Key positive, engine::Key negative) {
    return (engine::Input::getKey(positive) ? 1.0f : 0.0f) - (engine::Input::getKey(negative) ? 1.0f : 0.0f);
}

} // namespace

void LegacySceneLauncher::onEnable() {
    if (play) veradell::game::MenuGame::playOnStart = true;
    engine::Scenes::load(scene);
}

void LegacyGhostFlight::onFrame() {
    using engine::Key;
    const float dt = engine::Time::delta();
    yaw += axis(Key::Right, Key::Left) * turnSpeed * dt;
    // Up lowers the pitch. The clamp stops 10 degrees short of vertical: from -79.5, a 1.4 degree
    // step ends at -80.
    pitch = engine::math::clamp(pitch - axis(Key::Up, Key::Down) * turnSpeed * dt, -80.0f, 80.0f);
    engine::Transform& self = transform();
    self.setRotation(engine::Quat::euler(pitch, yaw, 0.0f));
    const engine::Vec3 move = self.forward() * axis(Key::W, Key::S) + self.right() * axis(Key::D, Key::A) +
                              engine::Vec3::up() * axis(Key::E, Key::Q);
    self.setPosition(self.position() + move * (speed * dt));
}

} // namespace content
