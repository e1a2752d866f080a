/*
 * The answer is stored, logged and put in the text on every device; the early return then leaves
 * the controls and the input method untouched on anything but a television.
 */
#include "game/input/DetecGamePad.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Services.h"

namespace veradell::game {

void DetecGamePad::onStart() {
    isTelevision = engine::Device::isTvMode();
    const char* result = isTelevision ? "This is an AndroidTV device" : "This is NOT an AndroidTV device";
    engine::Log::info(result, &object());
    if (texto) texto->text = result;
    if (!isTelevision) return;
    if (canvascontrolles) canvascontrolles->setActive(false);
    engine::VirtualInput::setActiveInputMethod(engine::InputMethod::Hardware);
}

void DetecGamePad::describe(engine::FieldWriter& out) const { out.boolean("isTelevision", isTelevision); }

} // namespace veradell::game
