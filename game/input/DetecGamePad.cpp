#include "game/input/DetecGamePad.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void DetecGamePad::describe(engine::FieldWriter&) const {}

void DetecGamePad::onStart() {}

} // namespace veradell::game
