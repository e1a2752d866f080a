/*
 * Builds the fixed set of controls in ControlId order, so an id serves as an index into both the
 * name table and the control list. Fed values stay pending in the controls until commit publishes
 * them, and the device then notes the tick if a control gave input.
 */
#include "engine/input/InputDevice.h"

#include <array>

namespace engine {
namespace {

// Entries must stay in ControlId order, since names are looked up by position.
constexpr std::array<std::string_view, kControlCount> kControlNames{
    "Left Stick X", "Left Stick Y",  "Right Stick X", "Right Stick Y", "DPad X",      "DPad Y",
    "Action1",      "Action2",       "Action3",       "Action4",       "Left Bumper", "Right Bumper",
    "Left Trigger", "Right Trigger", "Start",         "Back",
};

} // namespace

std::string_view controlName(ControlId id) { return kControlNames[static_cast<std::size_t>(id)]; }

InputDevice::InputDevice(std::string name) : m_name(std::move(name)) {
    m_controls.reserve(kControlCount);
    for (std::string_view controlName : kControlNames) m_controls.emplace_back(std::string(controlName));
}

InputControl* InputDevice::findControl(std::string_view name) {
    for (InputControl& control : m_controls)
        if (control.name() == name) return &control;
    return nullptr;
}

Vec2 InputDevice::direction() const {
    const Vec2 stick{control(ControlId::LeftStickX).value(), control(ControlId::LeftStickY).value()};
    // A stick at (0.5, 0) hides a D-pad at (0, 1) entirely.
    if (stick != Vec2::zero()) return stick;
    return {control(ControlId::DPadX).value(), control(ControlId::DPadY).value()};
}

Vec2 InputDevice::rightStick() const {
    return {control(ControlId::RightStickX).value(), control(ControlId::RightStickY).value()};
}

void InputDevice::clearInputState() {
    for (InputControl& control : m_controls) control.clear();
}

void InputDevice::update(std::uint64_t, float) {}

void InputDevice::commit(std::uint64_t tick, bool idle) {
    bool gaveInput = false;
    // The commit stands left of the || so that short-circuiting can't skip the remaining controls.
    for (InputControl& control : m_controls) gaveInput = control.commit(idle) || gaveInput;
    if (gaveInput) m_updateTick = tick;
}

} // namespace engine
