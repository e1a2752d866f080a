#pragma once

#include "engine/input/InputDevice.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A device that code feeds: the game's keyboard controller, the on-screen
// controls, a backend's game controller. It names the controls it uses
// ("Left Stick Left" and "Left Stick Right" both name the left stick's x
// axis) and is fed from update() or from anywhere else; a fed value stays
// until fed again.
class VirtualDevice : public InputDevice {
public:
    explicit VirtualDevice(std::string name) : InputDevice(std::move(name)) {}

    // Declares a display name for a control, in declaration order.
    void addControl(std::string name, ControlId id);
    const std::vector<std::pair<std::string, ControlId>>& namedControls() const { return m_named; }
    InputControl* findControl(std::string_view name) override;

    // Applies a radial dead zone, rescaled so kStickDeadZone reads 0 and
    // full deflection reads 1. The tick and step are those of the update
    // feeding it; the dead zone needs neither.
    void updateLeftStickWithValue(Vec2 value, std::uint64_t tick, float deltaTime);
    void updateRightStickWithRawValue(Vec2 value);
    void updateWithState(ControlId id, bool pressed) { feed(id, pressed ? 1.0f : 0.0f); }
    void updateWithValue(ControlId id, float value) { feed(id, value); }

    static constexpr float kStickDeadZone = 0.2f;
    static Vec2 applyStickDeadZone(Vec2 value);

private:
    std::vector<std::pair<std::string, ControlId>> m_named;
};

} // namespace engine
