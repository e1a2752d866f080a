/*
 * Turns keyboard and mouse into the sticks and buttons of a virtual controller. The constructor
 * declares the controls, and each update then feeds them: the movement keys are eased into the
 * left stick, the arrows and mouse go to the right stick, and four keys set the action buttons.
 * The eased values are kept between updates, so the stick's path depends on earlier frames.
 */
#include "game/input/VirtualControllerGame.h"

#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Services.h"

namespace veradell::game {

using engine::ControlId;
using engine::Key;

VirtualControllerGame::VirtualControllerGame() : VirtualDevice("Virtual Controller") {
    addControl("Left Stick Left", ControlId::LeftStickX);
    addControl("Left Stick Right", ControlId::LeftStickX);
    addControl("Left Stick Up", ControlId::LeftStickY);
    addControl("Left Stick Down", ControlId::LeftStickY);
    addControl("Right Stick Left", ControlId::RightStickX);
    addControl("Right Stick Right", ControlId::RightStickX);
    addControl("Right Stick Up", ControlId::RightStickY);
    addControl("Right Stick Down", ControlId::RightStickY);
    addControl("A", ControlId::Action1);
    addControl("B", ControlId::Action2);
    addControl("X", ControlId::Action3);
    addControl("Y", ControlId::Action4);
    addControl("Left Bumper", ControlId::LeftBumper);
    addControl("Right Trigger", ControlId::RightTrigger);
    addControl("Pausa", ControlId::Start);
}

// Moves a share of the remaining distance each call. With sensitivity 0.1 and a step of 0.02 s the
// share is 0.2, so going from 0 towards 1 gives 0.2, then 0.36.
float VirtualControllerGame::smoothing(float last, float now, float deltaTime, float sensitivity) {
    // The lower bound keeps the value moving even at a sensitivity of zero or less.
    const float s = engine::math::clamp(sensitivity, 0.001f, 1.0f);
    if (engine::math::approximately(s, 1.0f)) return now;
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float t = engine::math::clamp01(s * deltaTime * 100.0f);
    return last + (now - last) * t;
}

engine::Vec2 VirtualControllerGame::lookInput() const {
    const engine::Vec2 arrows(
        (engine::Input::getKey(Key::Right) ? 1.0f : 0.0f) - (engine::Input::getKey(Key::Left) ? 1.0f : 0.0f),
        (engine::Input::getKey(Key::Up) ? 1.0f : 0.0f) - (engine::Input::getKey(Key::Down) ? 1.0f : 0.0f));
    // Mouse movement counts only while the cursor is locked; a free cursor leaves the look to the
    // arrow keys.
    if (!engine::Device::cursorLocked()) return arrows;
    return arrows + engine::Input::mouseDelta() * MouseSensitivity;
}

void VirtualControllerGame::update(std::uint64_t updateTick, float deltaTime) {
    // Opposite keys held together cancel to 0.
    const float x = (engine::Input::getKey(Key::A) ? -1.0f : 0.0f) + (engine::Input::getKey(Key::D) ? 1.0f : 0.0f);
    const float y = (engine::Input::getKey(Key::W) ? 1.0f : 0.0f) + (engine::Input::getKey(Key::S) ? -1.0f : 0.0f);
    kx = smoothing(kx, x, deltaTime, Sensitivity);
    ky = smoothing(ky, y, deltaTime, Sensitivity);

    updateLeftStickWithValue({kx, ky}, updateTick, deltaTime);
    updateRightStickWithRawValue(lookInput());
    // Passes the held state, not the press; readers such as InputController ask the control
    // whether it went down this frame.
    updateWithState(ControlId::Action1, engine::Input::getKey(Key::Space));
    updateWithState(ControlId::Action2, engine::Input::getKey(Key::E));
    updateWithState(ControlId::Action3, engine::Input::getKey(Key::Q));
    updateWithState(ControlId::Action4, engine::Input::getKey(Key::F));
}

} // namespace veradell::game
