/*
 * Reports an item's state to a field writer, its kind as the enum's number (Lamp gives 2).
 */
#include "game/interaction/Weapon.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void Weapon::describe(engine::FieldWriter& out) const {
    out.integer("weaponType", static_cast<int>(weaponType));
    out.boolean("isAttacking", isAttacking);
    out.text("itemCollection", itemCollection ? itemCollection->path() : std::string());
}

} // namespace veradell::game
