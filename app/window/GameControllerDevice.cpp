/*
 * Polls an SDL controller and passes its sticks, d-pad, buttons and triggers to the VirtualDevice
 * base under the library's control ids. The constructor takes over an open controller, update
 * reads it on each tick and the destructor closes it. The SDL getters return the state SDL last
 * gathered, so SDL's events must be pumped for update to see changes.
 */
#include "app/window/GameControllerDevice.h"

namespace app {
namespace {

// SDL may have no name for a pad, and a null pointer must not become a string.
const char* nameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name ? name : "Game Controller";
}

float axis(SDL_GameController* controller, SDL_GameControllerAxis which) {
    // SDL's sticks span -32768 to 32767 and its triggers 0 to 32767, so a full push to the right
    // or down gives 1.
    return static_cast<float>(SDL_GameControllerGetAxis(controller, which)) / 32767.0f;
}

// Resting triggers may read a hair above zero, which would count as input.
float trigger(SDL_GameController* controller, SDL_GameControllerAxis which) {
    // A reading of 300 is about 0.009 and becomes 0, while 16384 passes as about 0.5. Values above
    // the threshold are not rescaled.
    const float value = axis(controller, which);
    return value < 0.05f ? 0.0f : value;
}

bool held(SDL_GameController* controller, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(controller, button) != 0;
}

} // namespace

// The instance id is read once and kept. SDL identifies a pad by this id in its removal events,
// unlike the device index used to open it.
GameControllerDevice::GameControllerDevice(SDL_GameController* controller)
    : VirtualDevice(nameOf(controller)), m_controller(controller),
      m_instanceId(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
    using engine::ControlId;
    addControl("A", ControlId::Action1);
    addControl("B", ControlId::Action2);
    addControl("X", ControlId::Action3);
    addControl("Y", ControlId::Action4);
    addControl("Left Shoulder", ControlId::LeftBumper);
    addControl("Right Shoulder", ControlId::RightBumper);
}

// The device owns the handle, so nothing else may close it or use it afterwards.
GameControllerDevice::~GameControllerDevice() { SDL_GameControllerClose(m_controller); }

void GameControllerDevice::update(std::uint64_t tick, float deltaTime) {
    using engine::ControlId;
    SDL_GameController* c = m_controller;
    // SDL's stick y grows downwards; the library's grows upwards.
    updateLeftStickWithValue({axis(c, SDL_CONTROLLER_AXIS_LEFTX), -axis(c, SDL_CONTROLLER_AXIS_LEFTY)}, tick,
                             deltaTime);
    // The right stick gets its dead zone here, before the raw update; the left stick's values are
    // handed over without one.
    updateRightStickWithRawValue(
        applyStickDeadZone({axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -axis(c, SDL_CONTROLLER_AXIS_RIGHTY)}));
    const float right = held(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f;
    const float left = held(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f;
    const float up = held(c, SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f;
    const float down = held(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f;
    // Opposite directions cancel out: left and right held together give 0, and up alone gives 1 on
    // the y control.
    updateWithValue(ControlId::DPadX, right - left);
    updateWithValue(ControlId::DPadY, up - down);
    updateWithState(ControlId::Action1, held(c, SDL_CONTROLLER_BUTTON_A));
    updateWithState(ControlId::Action2, held(c, SDL_CONTROLLER_BUTTON_B));
    updateWithState(ControlId::Action3, held(c, SDL_CONTROLLER_BUTTON_X));
    updateWithState(ControlId::Action4, held(c, SDL_CONTROLLER_BUTTON_Y));
    updateWithState(ControlId::LeftBumper, held(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    updateWithState(ControlId::RightBumper, held(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    updateWithValue(ControlId::LeftTrigger, trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    updateWithValue(ControlId::RightTrigger, trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    updateWithState(ControlId::Start, held(c, SDL_CONTROLLER_BUTTON_START));
    updateWithState(ControlId::Back, held(c, SDL_CONTROLLER_BUTTON_BACK));
}

} // namespace app
