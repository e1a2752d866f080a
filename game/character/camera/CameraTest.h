#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vec2.h"
#include "game/character/camera/RotationSettings.h"

#include <string>

namespace veradell::game {
class PlayerCamera;
}

namespace Tovrel::Camera {

// Turns the right stick of the active input device into the view's pitch and
// yaw and hands them, with the player's position, to the rig's PlayerCamera.
// Whatever takes the camera over disables it; pitch and yaw survive that.
// While it follows a player and the game is not paused it locks the pointer,
// so the mouse looks around; disabled or paused, the pointer is free.
class CameraTest : public engine::ComponentOf<CameraTest> {
public:
    ::Tovrel::Camera::RotationSettings RotationSettings;
    engine::Vec2 _controlRotation;           // x: pitch, y: yaw, degrees
    float ControlRotationSensitivity = 1.0f; // degrees per frame at full deflection
    bool isInverted = false;                 // pushing up looks down
    engine::Ref<::veradell::game::PlayerCamera> _playerCamera;
    engine::Ref<engine::SceneObject> Player; // the character to follow

    CameraTest() = default;
    // A copy is not subscribed to anything until it is enabled.
    CameraTest(const CameraTest& other);

    engine::Vec2 GetControlRotation() const { return _controlRotation; }
    void ControllerConnected(engine::InputDevice& device);
    // "XBOX", "PS" or "OTHER", from the first connected joystick's name.
    std::string getControllerType() const;

    void describe(engine::FieldWriter& out) const override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    engine::EventToken m_attachedHandler = 0;
};

} // namespace Tovrel::Camera
