#pragma once

#include "engine/core/System.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"
#include "engine/input/VirtualDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The controller library: attached devices, the on-screen touch device and
// the placeholder device, and the active device (the last one that gave
// input). Each frame is one tick: every device updates, then its controls
// take their new values. Its beginFrame must run after the InputSystem's,
// whose touches it reads.
class ControllerSystem : public System {
public:
    ControllerSystem();

    void beginFrame(World& world) override;

    // Never null: the placeholder until some device gives input.
    InputDevice& activeDevice() const { return *m_active; }
    InputDevice& placeholderDevice() { return m_placeholderDevice; }
    VirtualDevice& touchDevice() { return m_touchDevice; }
    // The attached devices, in attach order (not the touch or placeholder device).
    std::vector<InputDevice*> devices() const;

    InputDevice& attachDevice(std::unique_ptr<InputDevice> device);
    // Hands the device back. If it was active, the remaining device that gave
    // input last (or the placeholder) becomes active.
    std::unique_ptr<InputDevice> detachDevice(InputDevice& device);

    // While off the touch device gives no input.
    bool touchControlsEnabled() const { return m_touchControlsEnabled; }
    void setTouchControlsEnabled(bool enabled) { m_touchControlsEnabled = enabled; }
    // When on, a touch beginning while the touch controls are off turns them on.
    bool enableControlsOnTouch() const { return m_enableControlsOnTouch; }
    void setEnableControlsOnTouch(bool enable) { m_enableControlsOnTouch = enable; }
    // While off every device reads idle.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    std::uint64_t tick() const { return m_tick; }

    // Each setup handler runs once, in the first frame after it subscribed
    // (for the game's handlers: the library's first frame).
    InputEvent<>& onSetup() { return m_onSetup; }
    InputEvent<InputDevice&>& onDeviceAttached() { return m_onDeviceAttached; }
    InputEvent<InputDevice&>& onDeviceDetached() { return m_onDeviceDetached; }
    InputEvent<InputDevice&>& onActiveDeviceChanged() { return m_onActiveDeviceChanged; }

private:
    InputDevice* nextToTick(const std::vector<InputDevice*>& ticked) const;
    bool isListed(const InputDevice& device) const;
    void updateDevice(World& world, InputDevice& device, float deltaTime, bool idle);
    InputDevice& latestDevice(InputDevice& start);
    void setActive(InputDevice& device);

    InputDevice m_placeholderDevice{"None"};
    VirtualDevice m_touchDevice{"Touch"};
    std::vector<std::unique_ptr<InputDevice>> m_devices;
    InputDevice* m_active = &m_placeholderDevice;
    std::uint64_t m_tick = 0;
    bool m_touchControlsEnabled = true;
    bool m_enableControlsOnTouch = false;
    bool m_enabled = true;
    InputEvent<> m_onSetup;
    InputEvent<InputDevice&> m_onDeviceAttached;
    InputEvent<InputDevice&> m_onDeviceDetached;
    InputEvent<InputDevice&> m_onActiveDeviceChanged;
};

// Facade over the current world's ControllerSystem.
struct Controllers {
    static InputDevice& activeDevice();
    static InputDevice& placeholderDevice();
    static VirtualDevice& touchDevice();
    static std::vector<InputDevice*> devices();
    static InputDevice& attachDevice(std::unique_ptr<InputDevice> device);
    static std::unique_ptr<InputDevice> detachDevice(InputDevice& device);
    static bool touchControlsEnabled();
    static void setTouchControlsEnabled(bool enabled);
    static bool enableControlsOnTouch();
    static void setEnableControlsOnTouch(bool enable);
    static bool enabled();
    static void setEnabled(bool enabled);
    static InputEvent<>& onSetup();
    static InputEvent<InputDevice&>& onDeviceAttached();
    static InputEvent<InputDevice&>& onDeviceDetached();
    static InputEvent<InputDevice&>& onActiveDeviceChanged();
};

} // namespace engine
