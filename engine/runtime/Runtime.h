#pragma once

#include "engine/core/World.h"

#include <memory>

namespace engine {

// Builds a world ready to run: the platform's services (device, prefs,
// resources) and every engine system, in the order the systems run.
//
// The wiring lives here, above every other engine folder, so each folder
// knows only those below it: core knows no system and no platform type, and
// every runner, test and benchmark gets the same world from one place.
std::unique_ptr<World> createWorld(const WorldSettings& settings = {});

} // namespace engine
