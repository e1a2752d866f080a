/*
 * Reads a named steering axis from the input registry, falling back to raw key state.
 */
#include "game/vehicles/BroomAxes.h"

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

namespace veradell::game {
namespace {

// Opposite directions cancel to 0, and both keys of one direction still give 1, not 2.
float keys(engine::Key negative, engine::Key negativeToo, engine::Key positive, engine::Key positiveToo) {
    float value = 0.0f;
    if (engine::Input::getKey(positive) || engine::Input::getKey(positiveToo)) value += 1.0f;
    if (engine::Input::getKey(negative) || engine::Input::getKey(negativeToo)) value -= 1.0f;
    return value;
}

} // namespace

float BroomAxis(std::string_view name) {
    const float registry = engine::VirtualInput::getAxis(name);
    // Under hardware input even a zero is final; otherwise only an exact zero lets the keys
    // decide.
    if (engine::VirtualInput::activeInputMethod() == engine::InputMethod::Hardware || registry != 0.0f) return registry;
    if (name == "Vertical") return keys(engine::Key::S, engine::Key::Down, engine::Key::W, engine::Key::Up);
    if (name == "Horizontal") return keys(engine::Key::A, engine::Key::Left, engine::Key::D, engine::Key::Right);
    return 0.0f;
}

} // namespace veradell::game
