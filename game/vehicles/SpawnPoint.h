#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// Marks the child of a car where the driver is put on getting out.
class SpawnPoint : public engine::ComponentOf<SpawnPoint> {};

} // namespace veradell::game
