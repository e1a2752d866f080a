/*
 * Lays five items out in the school yard under one root, 3 units apart along x at z 17, with the
 * box alone one unit further north.
 */
#include "content/TownItems.h"

#include "content/ItemKit.h"

#include "engine/core/World.h"

namespace content {

void addTownItems(engine::World& world) {
    engine::Transform& yard = world.createObject("SchoolYardItems").transform();
    batItem(world, "Bat", {-6.0f, 0.0f, 17.0f}, &yard);
    knifeItem(world, "Knife", {-3.0f, 0.0f, 17.0f}, &yard);
    boxItem(world, "Box", {0.0f, 0.0f, 18.0f}, &yard);
    lampItem(world, "Lamp", {3.0f, 0.0f, 17.0f}, &yard);
    umbrellaItem(world, "Umbrella", {6.0f, 0.0f, 17.0f}, &yard);
}

} // namespace content
