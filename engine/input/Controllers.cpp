/*
 * Runs the input devices once per frame and keeps track of which one is active. Each tick updates
 * the touch device, then the attached devices, and then makes the device with the newest input
 * tick the active one. Device updates and event handlers may attach or detach devices in the
 * middle of this, so the loops search the list again instead of holding iterators. Exceptions from
 * updates and handlers are reported to the world and do not end the frame. The static functions at
 * the end forward to the current world's system.
 */
#include "engine/input/Controllers.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Builds the callback that receives a handler's exception. The text names the kind of handler in
// the report, and the world is looked up when the error occurs, not when the callback is made.
std::function<void(std::exception_ptr)> reporter(std::string what) {
    return
        [what = std::move(what)](std::exception_ptr error) { World::current().reportException(nullptr, what, error); };
}

bool aTouchBegan(const World& world) {
    const InputSystem* input = world.findSystem<InputSystem>();
    if (!input) return false;
    return std::any_of(input->touches().begin(), input->touches().end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

} // namespace

ControllerSystem::ControllerSystem() {
    m_placeholderDevice.m_placeholder = true;
    m_touchDevice.m_touch = true;
    // The touch device counts as attached though it is not in m_devices, which is why isListed and
    // latestDevice treat it separately.
    m_touchDevice.m_attached = true;
}

void ControllerSystem::beginFrame(World& world) {
    ++m_tick;
    m_onSetup.raiseOnce(reporter("an input setup handler"));

    // Done before the touch device updates, so the touch that turns the controls on can already
    // act on them in this frame.
    if (m_enableControlsOnTouch && !m_touchControlsEnabled && aTouchBegan(world)) m_touchControlsEnabled = true;

    // Unscaled, so input timing does not follow a slowed or paused game clock.
    const float deltaTime = world.time().unscaledDelta;
    updateDevice(world, m_touchDevice, deltaTime, !m_enabled || !m_touchControlsEnabled);
    // An update may attach or detach devices: each device still attached
    // ticks once, those attached during the pass included.
    std::vector<InputDevice*> ticked;
    // With A and B attached, if A's update attaches C, the order is A, B, C. If A detaches B
    // instead, B is no longer found and does not tick.
    for (InputDevice* next = nextToTick(ticked); next; next = nextToTick(ticked)) {
        ticked.push_back(next);
        updateDevice(world, *next, deltaTime, !m_enabled);
    }

    InputDevice& latest = latestDevice(*m_active);
    // Compared first, so the change event is raised only when the active device really differs.
    if (&latest != m_active) setActive(latest);
}

// Ties go to `start`, then to the first in order.
InputDevice& ControllerSystem::latestDevice(InputDevice& start) {
    InputDevice* latest = &start;
    // Strictly greater, so the start device wins a tie: if it and the touch device both gave input
    // at tick 7, it stays active, and a touch input at tick 8 takes over.
    if (m_touchDevice.updateTick() > latest->updateTick()) latest = &m_touchDevice;
    for (const auto& device : m_devices)
        if (device->updateTick() > latest->updateTick()) latest = device.get();
    return *latest;
}

InputDevice* ControllerSystem::nextToTick(const std::vector<InputDevice*>& ticked) const {
    for (const auto& device : m_devices)
        if (std::find(ticked.begin(), ticked.end(), device.get()) == ticked.end()) return device.get();
    return nullptr;
}

// Compares addresses only and never reads the device, since updateDevice asks about one that may
// already be destroyed.
bool ControllerSystem::isListed(const InputDevice& device) const {
    if (&device == &m_touchDevice) return true;
    return std::any_of(m_devices.begin(), m_devices.end(), [&](const auto& d) { return d.get() == &device; });
}

void ControllerSystem::updateDevice(World& world, InputDevice& device, float deltaTime, bool idle) {
    // Copied before the update, because the error report needs the name even if the device is gone
    // by then.
    const std::string name = device.name();
    try {
        device.update(m_tick, deltaTime);
    } catch (...) {
        world.reportException(nullptr, "the update of input device '" + name + "'", std::current_exception());
    }
    // Detached by its own update: it may be gone already.
    if (isListed(device)) device.commit(m_tick, idle);
}

void ControllerSystem::setActive(InputDevice& device) {
    // Set before the event, so handlers that ask for the active device get the new one.
    m_active = &device;
    m_onActiveDeviceChanged.raise(reporter("an active-device handler"), device);
}

std::vector<InputDevice*> ControllerSystem::devices() const {
    std::vector<InputDevice*> out;
    for (const auto& device : m_devices) out.push_back(device.get());
    return out;
}

InputDevice& ControllerSystem::attachDevice(std::unique_ptr<InputDevice> device) {
    if (!device) throw std::invalid_argument("Controllers: cannot attach a null device");
    // The reference is taken before the pointer moves into the list. Attaching does not make the
    // device active; that waits until it gives input.
    InputDevice& attached = *device;
    attached.m_attached = true;
    m_devices.push_back(std::move(device));
    m_onDeviceAttached.raise(reporter("a device-attached handler"), attached);
    return attached;
}

std::unique_ptr<InputDevice> ControllerSystem::detachDevice(InputDevice& device) {
    auto it = std::find_if(m_devices.begin(), m_devices.end(), [&](const auto& d) { return d.get() == &device; });
    if (it == m_devices.end()) {
        Log::error("Controllers: input device '" + device.name() + "' is not attached");
        return nullptr;
    }
    // Ownership leaves the list before the entry is erased, so the device lives on through the
    // handlers below and passes to the caller, who destroys it by dropping the result.
    std::unique_ptr<InputDevice> detached = std::move(*it);
    m_devices.erase(it);
    detached->m_attached = false;
    // The search starts from the placeholder, so a device needs a newer input tick than the
    // placeholder's to take over. This comes before the detached event, whose handlers then no
    // longer find the old device active.
    if (m_active == detached.get()) setActive(latestDevice(m_placeholderDevice));
    m_onDeviceDetached.raise(reporter("a device-detached handler"), *detached);
    return detached;
}

namespace {

ControllerSystem& library() { return World::current().system<ControllerSystem>(); }

} // namespace

InputDevice& Controllers::activeDevice() { return library().activeDevice(); }
InputDevice& Controllers::placeholderDevice() { return library().placeholderDevice(); }
VirtualDevice& Controllers::touchDevice() { return library().touchDevice(); }
std::vector<InputDevice*> Controllers::devices() { return library().devices(); }
InputDevice& Controllers::attachDevice(std::unique_ptr<InputDevice> device) {
    return library().attachDevice(std::move(device));
}
std::unique_ptr<InputDevice> Controllers::detachDevice(InputDevice& device) { return library().detachDevice(device); }
bool Controllers::touchControlsEnabled() { return library().touchControlsEnabled(); }
void Controllers::setTouchControlsEnabled(bool enabled) { library().setTouchControlsEnabled(enabled); }
bool Controllers::enableControlsOnTouch() { return library().enableControlsOnTouch(); }
void Controllers::setEnableControlsOnTouch(bool enable) { library().setEnableControlsOnTouch(enable); }
bool Controllers::enabled() { return library().enabled(); }
void Controllers::setEnabled(bool enabled) { library().setEnabled(enabled); }
InputEvent<>& Controllers::onSetup() { return library().onSetup(); }
InputEvent<InputDevice&>& Controllers::onDeviceAttached() { return library().onDeviceAttached(); }
InputEvent<InputDevice&>& Controllers::onDeviceDetached() { return library().onDeviceDetached(); }
InputEvent<InputDevice&>& Controllers::onActiveDeviceChanged() { return library().onActiveDeviceChanged(); }

} // namespace engine
