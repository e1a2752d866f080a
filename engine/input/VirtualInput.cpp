/*
 * Merges values set by code with the keyboard and mouse into named buttons and axes. Button
 * changes wait in a queue until beginFrame applies them and works out held, down and up for the
 * frame. Axis values set by code count at once and are combined with the hardware part when read,
 * while that part is refreshed only in beginFrame. The static functions at the end forward to the
 * current world's system.
 */
#include "engine/input/VirtualInput.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"

#include <array>
#include <cmath>
#include <optional>

namespace engine {
namespace {

struct ButtonKey {
    std::string_view button;
    Key key;
};
constexpr std::array<ButtonKey, 4> kButtonKeys{{
    {"Talk", Key::F},
    {"Attack", Key::LeftCtrl},
    {"Jump", Key::Space},
    {"Slow Motion", Key::T},
}};

struct AxisKeys {
    std::string_view axis;
    std::array<Key, 2> negative;
    std::array<Key, 2> positive;
};
constexpr std::array<AxisKeys, 2> kAxisKeys{{
    {"Horizontal", {Key::A, Key::Left}, {Key::D, Key::Right}},
    {"Vertical", {Key::S, Key::Down}, {Key::W, Key::Up}},
}};

std::optional<Key> keyOfButton(std::string_view name) {
    for (const ButtonKey& binding : kButtonKeys)
        if (binding.button == name) return binding.key;
    return std::nullopt;
}

bool anyHeld(const InputSystem& input, const std::array<Key, 2>& keys) {
    return input.getKey(keys[0]) || input.getKey(keys[1]);
}

// The keyboard and mouse value of a standard axis; 0 for other names.
float hardwareAxis(std::string_view name, const InputSystem& input) {
    if (name == "Mouse X") return input.mouseDelta().x * VirtualInputSystem::kMouseSensitivity;
    if (name == "Mouse Y") return input.mouseDelta().y * VirtualInputSystem::kMouseSensitivity;
    // Opposite keys cancel out: D with A gives 1 - 1 = 0, while D with Right still gives 1.
    for (const AxisKeys& binding : kAxisKeys)
        if (binding.axis == name)
            return (anyHeld(input, binding.positive) ? 1.0f : 0.0f) - (anyHeld(input, binding.negative) ? 1.0f : 0.0f);
    return 0.0f;
}

bool isMouseAxis(std::string_view name) { return name == "Mouse X" || name == "Mouse Y"; }

// Dropping to 0 first makes a reversal answer at once: from 0.8 towards -1 with a step of 0.05 the
// result is -0.05, not 0.75. A target of 0 skips this, so a released key lets the axis glide back.
float smoothTowards(float current, float target, float maxStep) {
    if (target != 0.0f && current != 0.0f && (target > 0.0f) != (current > 0.0f)) current = 0.0f;
    return math::moveTowards(current, target, maxStep);
}

// The larger magnitude wins.
float combine(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

} // namespace

// The standard names exist from the start, so reading them is not reported as unknown and
// beginFrame has entries to fill from the keyboard and mouse.
VirtualInputSystem::VirtualInputSystem() {
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) m_axes.try_emplace(axis);
    for (const ButtonKey& binding : kButtonKeys) m_buttons.try_emplace(std::string(binding.button));
}

void VirtualInputSystem::beginFrame(World& world) {
    std::set<std::string, std::less<>> changed;
    std::vector<ButtonChange> later;
    // Applies at most one change per button each frame and keeps the rest in order. A press and
    // release queued together would otherwise cancel out unseen; this way the press shows as down
    // in one frame and the release as up in the next.
    for (ButtonChange& change : m_buttonChanges) {
        if (changed.contains(change.name)) {
            later.push_back(std::move(change));
            continue;
        }
        // The button may be missing, in which case the change is simply used up.
        if (Button* button = findButton(change.name)) button->virtualHeld = change.pressed;
        changed.insert(change.name);
    }
    m_buttonChanges = std::move(later);

    // Stays null in touch mode or when the world has no InputSystem; from here on that means
    // virtual values only.
    const InputSystem* input = m_method == InputMethod::Hardware ? world.findSystem<InputSystem>() : nullptr;
    for (auto& [name, button] : m_buttons) {
        std::optional<Key> key = input ? keyOfButton(name) : std::nullopt;
        const bool held = button.virtualHeld || (key && input->getKey(*key));
        // Both edges compare with the previous frame's held, so held must be overwritten last.
        // Pressing the key while the virtual button is already held gives no second down.
        button.down = held && !button.held;
        button.up = !held && button.held;
        button.held = held;
    }

    // Unscaled time keeps the keyboard axes' response independent of the time scale. At 1/60 s a
    // step is 3 / 60 = 0.05, so a full swing from 0 to 1 takes 20 frames.
    const float step = kKeyAxisSpeed * world.time().unscaledDelta;
    for (auto& [name, axis] : m_axes) {
        if (!input) {
            // Clearing the smoothed value too makes a later return to hardware input start from
            // rest.
            axis.hardware = axis.hardwareRaw = 0.0f;
            continue;
        }
        axis.hardwareRaw = hardwareAxis(name, *input);
        // A mouse axis is already this frame's motion, so smoothing would spread one movement over
        // later frames.
        axis.hardware = isMouseAxis(name) ? axis.hardwareRaw : smoothTowards(axis.hardware, axis.hardwareRaw, step);
    }
}

VirtualInputSystem::Button* VirtualInputSystem::findButton(std::string_view name) {
    auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : &it->second;
}

VirtualInputSystem::Axis* VirtualInputSystem::findAxis(std::string_view name) {
    auto it = m_axes.find(name);
    return it == m_axes.end() ? nullptr : &it->second;
}

void VirtualInputSystem::markRegistered(std::string_view name) {
    // Finds the entry first because erasing a set element by string_view directly needs C++23.
    if (auto it = m_unregistered.find(name); it != m_unregistered.end()) m_unregistered.erase(it);
}

void VirtualInputSystem::reportUnknown(const char* kind, std::string_view name) {
    if (m_unregistered.contains(name)) return;
    // The kind is part of the key, so a button and an axis sharing a name are each reported once.
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (!m_reported.insert(key).second) return;
    Log::error("VirtualInput: no " + std::string(kind) + " named '" + std::string(name) + "' is registered");
}

bool VirtualInputSystem::getButton(std::string_view name) {
    if (Button* button = findButton(name)) return button->held;
    reportUnknown("button", name);
    return false;
}

bool VirtualInputSystem::getButtonDown(std::string_view name) {
    if (Button* button = findButton(name)) return button->down;
    reportUnknown("button", name);
    return false;
}

bool VirtualInputSystem::getButtonUp(std::string_view name) {
    if (Button* button = findButton(name)) return button->up;
    reportUnknown("button", name);
    return false;
}

void VirtualInputSystem::queueButton(std::string_view name, bool pressed) {
    Button& button = m_buttons.try_emplace(std::string(name)).first->second;
    markRegistered(name);
    // Compares with the state after the whole queue has run, not with held. A release right after
    // a press that is still waiting is therefore queued, while a repeated press is dropped.
    if (button.queuedHeld == pressed) return;
    button.queuedHeld = pressed;
    m_buttonChanges.push_back({std::string(name), pressed});
}

void VirtualInputSystem::setButtonDown(std::string_view name) { queueButton(name, true); }
void VirtualInputSystem::setButtonUp(std::string_view name) { queueButton(name, false); }

void VirtualInputSystem::registerButton(std::string_view name) {
    // try_emplace leaves an existing button untouched, so registering it twice logs an error but
    // keeps its state.
    if (!m_buttons.try_emplace(std::string(name)).second) {
        Log::error("VirtualInput: a button named '" + std::string(name) + "' is already registered");
        return;
    }
    markRegistered(name);
}

void VirtualInputSystem::unregisterButton(std::string_view name) {
    auto it = m_buttons.find(name);
    if (it == m_buttons.end()) return;
    m_buttons.erase(it);
    m_unregistered.emplace(name);
    // Pending changes go too, or they would act on a button registered later under the same name.
    std::erase_if(m_buttonChanges, [&](const ButtonChange& change) { return change.name == name; });
}

float VirtualInputSystem::getAxis(std::string_view name) {
    Axis* axis = findAxis(name);
    if (!axis) {
        reportUnknown("axis", name);
        return 0.0f;
    }
    // The value further from 0 wins and a tie goes to the virtual one: -0.3 from code and 0.5 from
    // the keys give 0.5, not their sum.
    return m_method == InputMethod::Hardware ? combine(axis->virtualValue, axis->hardware) : axis->virtualValue;
}

float VirtualInputSystem::getAxisRaw(std::string_view name) {
    Axis* axis = findAxis(name);
    if (!axis) {
        reportUnknown("axis", name);
        return 0.0f;
    }
    return m_method == InputMethod::Hardware ? combine(axis->virtualValue, axis->hardwareRaw) : axis->virtualValue;
}

void VirtualInputSystem::setAxis(std::string_view name, float value) {
    m_axes.try_emplace(std::string(name)).first->second.virtualValue = math::clamp(value, -1.0f, 1.0f);
    markRegistered(name);
}

void VirtualInputSystem::registerAxis(std::string_view name) {
    if (!m_axes.try_emplace(std::string(name)).second) {
        Log::error("VirtualInput: an axis named '" + std::string(name) + "' is already registered");
        return;
    }
    markRegistered(name);
}

void VirtualInputSystem::unregisterAxis(std::string_view name) {
    auto it = m_axes.find(name);
    if (it == m_axes.end()) return;
    m_axes.erase(it);
    m_unregistered.emplace(name);
}

namespace {

// Looked up on each call, so the facade follows whichever world is current.
VirtualInputSystem& registry() { return World::current().system<VirtualInputSystem>(); }

} // namespace

// Switching from hardware to touch affects axis reads at once, but a button held only by its key
// is released in the next beginFrame.
void VirtualInput::setActiveInputMethod(InputMethod method) { registry().setActiveInputMethod(method); }
InputMethod VirtualInput::activeInputMethod() { return registry().activeInputMethod(); }
bool VirtualInput::getButton(std::string_view name) { return registry().getButton(name); }
bool VirtualInput::getButtonDown(std::string_view name) { return registry().getButtonDown(name); }
bool VirtualInput::getButtonUp(std::string_view name) { return registry().getButtonUp(name); }
void VirtualInput::setButtonDown(std::string_view name) { registry().setButtonDown(name); }
void VirtualInput::setButtonUp(std::string_view name) { registry().setButtonUp(name); }
bool VirtualInput::buttonExists(std::string_view name) { return registry().buttonExists(name); }
void VirtualInput::registerButton(std::string_view name) { registry().registerButton(name); }
void VirtualInput::unregisterButton(std::string_view name) { registry().unregisterButton(name); }
float VirtualInput::getAxis(std::string_view name) { return registry().getAxis(name); }
float VirtualInput::getAxisRaw(std::string_view name) { return registry().getAxisRaw(name); }
void VirtualInput::setAxis(std::string_view name, float value) { registry().setAxis(name, value); }
bool VirtualInput::axisExists(std::string_view name) { return registry().axisExists(name); }
void VirtualInput::registerAxis(std::string_view name) { registry().registerAxis(name); }
void VirtualInput::unregisterAxis(std::string_view name) { registry().unregisterAxis(name); }

} // namespace engine
