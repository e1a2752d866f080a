/*
 * Schedules the object's removal once, reading the delay at start.
 */
#include "game/core/DestroyObjectTimer.h"

#include "engine/core/World.h"

namespace Tovrel::HighSchool::Utils {

void DestroyObjectTimer::onStart() { world().destroy(object(), timer); }

} // namespace Tovrel::HighSchool::Utils
