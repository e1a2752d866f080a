/*
 * Reports how many screen textures the component holds, not which ones.
 */
#include "game/events/PCcontroller.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void PCcontroller::describe(engine::FieldWriter& out) const {
    out.integer("PCScreens", static_cast<int>(PCScreens.size()));
}

} // namespace veradell::game
