/*
 * Sorts SDL's events by type and passes them to the input system, the controller system, the UI or
 * the touch controls. For a left press or a finger the touch controls are asked first, and a press
 * they claim goes no further. beforeFrame then feeds the touch device the state those presses
 * left. The window size must be kept current, because it scales fingers, flips y and lays out the
 * controls.
 */
#include "app/window/SdlInput.h"

#include "app/window/GameControllerDevice.h"
#include "app/window/SdlKeys.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <string>

namespace app {
namespace {

// SDL's buttons 1..5 are left, middle, right, back, forward; the engine's
// 0..4 are left, right, middle, back, forward.
int engineButton(Uint8 button) {
    // Any other button gives -1, which handleMouseButton must test for before it calls the input
    // system.
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// Directions are y up, so the up arrow is +1; nothing is returned for keys that don't move the
// focus.
std::optional<engine::Vec2> focusDirection(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP: return engine::Vec2(0.0f, 1.0f);
    case SDLK_DOWN: return engine::Vec2(0.0f, -1.0f);
    case SDLK_LEFT: return engine::Vec2(-1.0f, 0.0f);
    case SDLK_RIGHT: return engine::Vec2(1.0f, 0.0f);
    default: return std::nullopt;
    }
}

} // namespace

// Only references are kept, so the world's systems and the touch controls must outlive this
// object.
SdlInput::SdlInput(engine::World& world, TouchControls& controls)
    : m_input(world.system<engine::InputSystem>()), m_controllers(world.system<engine::ControllerSystem>()),
      m_ui(world.system<engine::UiSystem>()), m_controls(controls) {}

bool SdlInput::touchControlsOn() const { return m_controllers.enabled() && m_controllers.touchControlsEnabled(); }

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleMouseButton(event.button); break;
    case SDL_MOUSEMOTION: handleMouseMotion(event.motion); break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) m_input.scroll(static_cast<float>(event.wheel.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleFinger(event.tfinger); break;
    // The same field means two things: a device index when a controller is added, an instance id
    // when one is removed.
    case SDL_CONTROLLERDEVICEADDED: addController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removeController(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: handleControllerButton(event.cbutton); break;
    default: break;
    }
}

void SdlInput::beforeFrame() {
    m_controls.layout(m_windowSize);
    // Comes before feed, so that presses held when the controls were switched off are let go and
    // not passed on to the device.
    if (!touchControlsOn()) m_controls.releaseAll();
    m_controls.feed(m_controllers.touchDevice(), m_controllers.tick() + 1, 0.0f);
}

void SdlInput::handleKey(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    // While the pointer is locked for playing, the arrows turn the camera
    // and no widget takes the keys.
    if (down && !SDL_GetRelativeMouseMode()) {
        // Held arrows keep moving the focus; a held Return submits once.
        if (auto direction = focusDirection(event.keysym.sym)) m_ui.focus().moveFocus(*direction);
        // A TV remote's OK key arrives as Select.
        const SDL_Keycode key = event.keysym.sym;
        const bool submit = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SELECT;
        if (submit && !event.repeat) m_ui.focus().submit();
    }
    // The input system sees a held key once, not its repeats.
    if (event.repeat) return;
    // Runs for locked and free pointers alike; only the focus handling above depends on the lock.
    if (std::optional<engine::Key> key = engineKey(event.keysym.sym)) {
        if (down)
            m_input.pressKey(*key);
        else
            m_input.releaseKey(*key);
    }
}

void SdlInput::handleMouseButton(const SDL_MouseButtonEvent& event) {
    // Touches arrive as fingers; SDL's copies of them as mouse presses are dropped.
    if (event.which == SDL_TOUCH_MOUSEID) return;
    // In window coordinates, y down. The UI and the touch controls take it as it is; the input
    // system gets positions through yUp.
    const engine::Vec2 point(static_cast<float>(event.x), static_cast<float>(event.y));
    // A locked pointer stands nowhere on the screen: its presses reach no widget.
    const bool left = event.button == SDL_BUTTON_LEFT && !SDL_GetRelativeMouseMode();
    const int button = engineButton(event.button);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A press the controls claim returns here, before the input system or the UI hears of it.
        if (left && touchControlsOn() && m_controls.pointerDown(kMousePointer, point)) return;
        if (button >= 0) m_input.pressMouse(button);
        if (left) m_ui.pointerDown(point);
    } else {
        // Asked without touchControlsOn, so a press claimed while the controls were on can still
        // end with them after they are switched off.
        if (left && m_controls.pointerUp(kMousePointer)) return;
        if (button >= 0) m_input.releaseMouse(button);
        if (left) m_ui.pointerUp(point);
    }
}

void SdlInput::handleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) return;
    if (SDL_GetRelativeMouseMode()) {
        // SDL's yrel grows downwards and the engine's y upwards, hence the minus.
        m_input.moveMouseBy({static_cast<float>(event.xrel), -static_cast<float>(event.yrel)});
        return;
    }
    const engine::Vec2 point(static_cast<float>(event.x), static_cast<float>(event.y));
    // Told before the controls are asked, so the mouse position stays right even while the pointer
    // is moving a touch control. In a window 720 high, y 100 becomes 620.
    m_input.moveMouse(yUp(point));
    if (m_controls.pointerMove(kMousePointer, point)) return;
    if (event.state & SDL_BUTTON_LMASK) m_ui.pointerDrag(point);
}

// Gives a finger the lowest number no other finger holds, and keeps it until the finger lifts.
// With fingers on 0 and 1, lifting the first and putting down a third gives the third 0, while the
// second stays 1.
int SdlInput::fingerSlot(SDL_FingerID finger) {
    if (auto it = m_fingers.find(finger); it != m_fingers.end()) return it->second;
    int slot = 0;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& entry) { return entry.second == slot; }))
        ++slot;
    m_fingers[finger] = slot;
    return slot;
}

void SdlInput::handleFinger(const SDL_TouchFingerEvent& event) {
    // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide is 640.
    const engine::Vec2 point(event.x * m_windowSize.x, event.y * m_windowSize.y);
    const int slot = fingerSlot(event.fingerId);
    switch (event.type) {
    case SDL_FINGERDOWN:
        if (touchControlsOn() && m_controls.pointerDown(slot, point)) return;
        m_input.touchDown(slot, yUp(point));
        // Only one finger at a time drives the UI; others that land meanwhile are plain touches
        // until it lifts.
        if (!m_uiFinger) {
            m_uiFinger = event.fingerId;
            m_ui.pointerDown(point);
        }
        break;
    case SDL_FINGERMOTION:
        if (m_controls.pointerMove(slot, point)) return;
        m_input.touchMove(slot, yUp(point));
        if (m_uiFinger == event.fingerId) m_ui.pointerDrag(point);
        break;
    default:
        // Erased before the controls can return early, so the number is freed whoever held the
        // finger; slot keeps its value for the calls below.
        m_fingers.erase(event.fingerId);
        if (m_controls.pointerUp(slot)) return;
        m_input.touchUp(slot);
        if (m_uiFinger == event.fingerId) {
            m_uiFinger.reset();
            m_ui.pointerUp(point);
        }
        break;
    }
}

void SdlInput::addController(int deviceIndex) {
    // A controller already in m_pads is not opened twice. A negative id means SDL has none for
    // this index, so there is nothing to compare.
    if (SDL_JoystickGetDeviceInstanceID(deviceIndex) >= 0)
        for (GameControllerDevice* pad : m_pads)
            if (pad->instanceId() == SDL_JoystickGetDeviceInstanceID(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::Log::warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    auto device = std::make_unique<GameControllerDevice>(controller);
    // Taken before the move below empties the unique_ptr; m_pads keeps this pointer without owning
    // the device.
    GameControllerDevice* pad = device.get();
    m_pads.push_back(pad);
    m_controllers.attachDevice(std::move(device));
    publishJoystickNames();
}

void SdlInput::removeController(SDL_JoystickID instanceId) {
    auto it = std::find_if(m_pads.begin(), m_pads.end(),
                           [&](const GameControllerDevice* pad) { return pad->instanceId() == instanceId; });
    // An id not in the list, such as that of a controller that failed to open, is ignored.
    if (it == m_pads.end()) return;
    GameControllerDevice* pad = *it;
    // Dropped from the list before the detach, so publishJoystickNames does not read a device its
    // owner has let go.
    m_pads.erase(it);
    m_controllers.detachDevice(*pad);
    publishJoystickNames();
}

void SdlInput::handleControllerButton(const SDL_ControllerButtonEvent& event) {
    switch (event.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: m_ui.focus().moveFocus({0.0f, 1.0f}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: m_ui.focus().moveFocus({0.0f, -1.0f}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: m_ui.focus().moveFocus({-1.0f, 0.0f}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: m_ui.focus().moveFocus({1.0f, 0.0f}); break;
    case SDL_CONTROLLER_BUTTON_A:
        // A submits only when something is selected, whereas Return in handleKey submits without
        // asking.
        if (m_ui.focus().currentSelection()) m_ui.focus().submit();
        break;
    default: break;
    }
}

// Sends the whole list again in m_pads order, so when the first of two pads is removed the second
// one's name moves from index 1 to 0.
void SdlInput::publishJoystickNames() {
    std::vector<std::string> names;
    for (const GameControllerDevice* pad : m_pads) names.push_back(pad->name());
    m_input.setJoystickNames(std::move(names));
}

} // namespace app
