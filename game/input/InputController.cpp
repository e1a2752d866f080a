/*
 * Copies the active device's state into plain fields once per frame, and manages the life of the
 * keyboard device that can feed it. The first instance claims the shared reference on creation;
 * enabling makes the device and waits for the library's setup event, which hands it over, and
 * disabling takes it back. Ownership moves between this component and the library, while the raw
 * pointer keeps naming the device on both sides.
 */
#include "game/input/InputController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"

namespace veradell::game {
namespace {

const engine::ResetOnNewWorld kReset([] { InputController::gameInstance = nullptr; });

} // namespace

engine::Ref<InputController> InputController::gameInstance;

// The device pointer, its owner and the setup token keep their defaults, so a copy can neither
// detach the original's device nor cancel its subscription.
InputController::InputController(const InputController& other)
    : ComponentOf(other), verticalAxis(other.verticalAxis), horizontalAxis(other.horizontalAxis),
      action1(other.action1), action2(other.action2), action3(other.action3), RightTrigger(other.RightTrigger) {}

engine::ControllerSystem* InputController::library() const { return world().findSystem<engine::ControllerSystem>(); }

void InputController::onCreate() {
    // A later instance destroys its own object and returns before it can replace the shared
    // reference or be kept across loads.
    if (gameInstance && gameInstance.get() != this) {
        world().destroy(object());
        return;
    }
    gameInstance = engine::Ref<InputController>(this);
    world().keepAcrossLoads(object());
}

void InputController::onEnable() {
    // A second copy is on its way out and must not bring a device.
    if (gameInstance.get() != this) return;
    engine::ControllerSystem* controllers = library();
    if (!controllers) return;
    if (!virtualDevice) {
        m_detachedDevice = std::make_unique<VirtualControllerGame>();
        virtualDevice = m_detachedDevice.get();
    }
    // Subscribes only while the device is held here and no subscription is pending, so repeated
    // enables do not attach it twice. The handler holds a reference and tests it, since the event
    // may come after this component is gone.
    if (m_detachedDevice && m_setupHandler == 0) {
        engine::Ref<InputController> self(this);
        m_setupHandler = controllers->onSetup().subscribe([self] {
            if (self) self->attachVirtualDevice();
        });
    }
}

void InputController::attachVirtualDevice() {
    // A cleared token tells a later disable that nothing is left to cancel, and lets the next
    // enable subscribe again.
    m_setupHandler = 0;
    if (engine::ControllerSystem* controllers = library(); controllers && m_detachedDevice)
        controllers->attachDevice(std::move(m_detachedDevice));
}

void InputController::onDisable() {
    engine::ControllerSystem* controllers = library();
    if (!controllers) return;
    if (m_setupHandler != 0) {
        controllers->onSetup().unsubscribe(m_setupHandler);
        m_setupHandler = 0;
    }
    // A known device that is not held here belongs to the library. Taking it back refills the
    // holder, so the next enable reuses the same object; the cast fits because this is the device
    // that was made here.
    if (virtualDevice && !m_detachedDevice) {
        std::unique_ptr<engine::InputDevice> detached = controllers->detachDevice(*virtualDevice);
        m_detachedDevice.reset(static_cast<VirtualControllerGame*>(detached.release()));
    }
}

void InputController::onFrame() {
    // Cleared before the library is looked up, so a frame without one reports no presses.
    action1 = action2 = action3 = RightTrigger = false;
    engine::ControllerSystem* controllers = library();
    if (!controllers) return;
    engine::InputDevice& device = controllers->activeDevice();

    // The on-screen controls hide while a controller or the keyboard is in
    // use, and a touch brings them back.
    if (device.isPlaceholder() || device.isTouchDevice()) {
        controllers->setEnableControlsOnTouch(false);
    } else if (controllers->touchControlsEnabled()) {
        controllers->setTouchControlsEnabled(false);
        controllers->setEnableControlsOnTouch(true);
    }

    const engine::Vec2 direction = device.direction();
    verticalAxis = direction.y;
    horizontalAxis = direction.x;
    action1 = ButtonPressed(device.action1());
    action2 = ButtonPressed(device.action2());
    action3 = ButtonPressed(device.action3());
    RightTrigger = ButtonPressed(device.rightTrigger());
}

// Clears the device as well as the values already copied from it, because components that run
// later in this frame read the copies.
void InputController::Reset() {
    if (engine::ControllerSystem* controllers = library()) controllers->activeDevice().clearInputState();
    verticalAxis = horizontalAxis = 0.0f;
    action1 = action2 = action3 = false;
}

void InputController::describe(engine::FieldWriter& out) const {
    out.number("horizontalAxis", horizontalAxis);
    out.number("verticalAxis", verticalAxis);
    out.boolean("action1", action1);
    out.boolean("action2", action2);
    out.boolean("action3", action3);
    out.boolean("RightTrigger", RightTrigger);
}

} // namespace veradell::game
