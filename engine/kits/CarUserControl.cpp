/*
 * Merges the virtual axes and keyboard with the active controller once a frame and hands the
 * result to the car in one move() call.
 */
#include "engine/kits/CarUserControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/CarController.h"

#include <cmath>

namespace engine {
namespace {

// Compares sizes but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the first argument wins,
// here the virtual axis.
float further(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

} // namespace

void CarUserControl::onCreate() {
    if (!car) car = getComponent<CarController>();
}

void CarUserControl::onDisable() {
    // Sends zeros, since onFrame() no longer replaces the last input once disabled.
    if (car) car->move(0.0f, 0.0f, 0.0f);
}

void CarUserControl::onFrame() {
    if (!car) return;
    float steering = VirtualInput::getAxis("Horizontal");
    float throttle = VirtualInput::getAxis("Vertical");
    bool handbrake = Input::getKey(Key::Space);
    if (auto* controllers = world().findSystem<ControllerSystem>()) {
        const InputDevice& device = controllers->activeDevice();
        steering = further(steering, device.control(ControlId::LeftStickX).value());
        throttle = further(throttle, device.control(ControlId::LeftStickY).value());
        handbrake = handbrake || device.control(ControlId::Action1).isPressed();
    }
    car->move(steering, throttle, handbrake ? 1.0f : 0.0f);
}

} // namespace engine
