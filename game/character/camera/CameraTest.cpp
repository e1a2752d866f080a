/*
 * Each frame the right stick is added to a pitch and yaw kept here, and while a player is set both
 * go to PlayerCamera along with the player's position. Enabling and disabling leave the angles
 * alone, so the view resumes where it stopped. Enabling also turns on the touch controls and
 * subscribes to newly attached devices, which are only logged; disabling unsubscribes and frees
 * the pointer.
 */
#include "game/character/camera/CameraTest.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Services.h"
#include "game/character/camera/PlayerCamera.h"
#include "game/core/GameState.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Tovrel::Camera {

// The handler token is left out and stays 0. A copied token would make the copy skip its own
// subscription in onEnable and then remove the original's in onDisable.
CameraTest::CameraTest(const CameraTest& other)
    : ComponentOf(other), RotationSettings(other.RotationSettings), _controlRotation(other._controlRotation),
      ControlRotationSensitivity(other.ControlRotationSensitivity), isInverted(other.isInverted),
      _playerCamera(other._playerCamera), Player(other.Player) {}

void CameraTest::onEnable() {
    auto* controllers = world().findSystem<engine::ControllerSystem>();
    if (!controllers) return;
    controllers->setTouchControlsEnabled(true);
    // Once while enabled, so enabling again after a conversation adds no
    // second handler, and a disabled or destroyed camera is never called.
    if (m_attachedHandler == 0) {
        engine::Ref<CameraTest> self(this);
        m_attachedHandler = controllers->onDeviceAttached().subscribe([self](engine::InputDevice& device) {
            if (self) self->ControllerConnected(device);
        });
    }
}

void CameraTest::onDisable() {
    engine::Device::setCursorLocked(false);
    auto* controllers = world().findSystem<engine::ControllerSystem>();
    if (controllers && m_attachedHandler != 0) controllers->onDeviceAttached().unsubscribe(m_attachedHandler);
    m_attachedHandler = 0;
}

void CameraTest::onFrame() {
    engine::Device::setCursorLocked(Player && !veradell::game::GameState::pause);
    auto* controllers = world().findSystem<engine::ControllerSystem>();
    const engine::Vec2 stick = controllers ? controllers->activeDevice().rightStick() : engine::Vec2::zero();

    const float up = isInverted ? -stick.y : stick.y;
    // Without inversion, pushing up lowers the pitch. fmod keeps the sign, so the clamp sees
    // negative angles as they are: from -44.5, a full push at sensitivity 1 gives -45.5, which the
    // default limits hold at -45.
    const float pitch = std::fmod(_controlRotation.x - up * ControlRotationSensitivity, 360.0f);
    _controlRotation.x = engine::math::clamp(pitch, RotationSettings.MinPitchAngle, RotationSettings.MaxPitchAngle);
    // Yaw has no limits and only drops whole turns: 359.5 plus 1 becomes 0.5.
    _controlRotation.y = std::fmod(_controlRotation.y + ControlRotationSensitivity * stick.x, 360.0f);

    // The angles keep following the stick without a player. Once Player is set, _playerCamera must
    // be set too.
    if (!Player) return;
    _playerCamera->SetPosition(Player->transform().position());
    _playerCamera->SetControlRotation(_controlRotation);
}

std::string CameraTest::getControllerType() const {
    const std::vector<std::string> names = engine::Input::joystickNames();
    if (names.empty()) return "OTHER";
    std::string name = names.front();
    // Lower case lets the searches below match any capitalisation. The unsigned char matters
    // because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("xbox") != std::string::npos) return "XBOX";
    if (name.find("playstation") != std::string::npos) return "PS";
    return "OTHER";
}

void CameraTest::ControllerConnected(engine::InputDevice&) {
    const std::string type = getControllerType();
    if (type == "XBOX")
        engine::Log::info("You connected an xbox controller!");
    else if (type == "PS")
        engine::Log::info("You connected a playstation controller!");
}

void CameraTest::describe(engine::FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.number("pitch", _controlRotation.x);
    out.number("yaw", _controlRotation.y);
    out.number("ControlRotationSensitivity", ControlRotationSensitivity);
    out.boolean("isInverted", isInverted);
}

} // namespace Tovrel::Camera
