/*
 * Reports only the number of chairs listed, empty references included; PlayerChair is left out.
 */
#include "game/npc/ClassRoom.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void ClassRoom::describe(engine::FieldWriter& out) const {
    out.integer("ChairsAviable", static_cast<int>(ChairsAviable.size()));
}

} // namespace veradell::game
