#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// Marks a time-trial course object; nothing reads it.
class CarLaps : public engine::ComponentOf<CarLaps> {};

} // namespace veradell::game
