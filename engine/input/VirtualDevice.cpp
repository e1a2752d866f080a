/*
 * Keeps the display names of a device's controls and passes stick values on to feed(), the left
 * stick through a dead zone and the right one unchanged.
 */
#include "engine/input/VirtualDevice.h"

#include <algorithm>

namespace engine {

void VirtualDevice::addControl(std::string name, ControlId id) { m_named.emplace_back(std::move(name), id); }

InputControl* VirtualDevice::findControl(std::string_view name) {
    // Declared names come before the base class's lookup, and the first of two equal names wins.
    for (const auto& [controlName, id] : m_named)
        if (controlName == name) return &control(id);
    return InputDevice::findControl(name);
}

Vec2 VirtualDevice::applyStickDeadZone(Vec2 value) {
    const float length = value.length();
    // Also keeps a zero length out of the division below.
    if (length <= kStickDeadZone) return Vec2::zero();
    // A length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5; min caps lengths beyond 1.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return value * (scaled / length);
}

void VirtualDevice::updateLeftStickWithValue(Vec2 value, std::uint64_t, float) {
    const Vec2 stick = applyStickDeadZone(value);
    feed(ControlId::LeftStickX, stick.x);
    feed(ControlId::LeftStickY, stick.y);
}

void VirtualDevice::updateRightStickWithRawValue(Vec2 value) {
    feed(ControlId::RightStickX, value.x);
    feed(ControlId::RightStickY, value.y);
}

} // namespace engine
