/*
 * Builds three signposts out of painted boxes and gives each one a trigger area that carries the
 * key of its text. One local builder makes every sign, while the public function supplies the
 * names, world positions, area sizes and keys. All the signs hang under a single root object,
 * which has to exist first.
 */
#include "content/TownInformation.h"

#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/events/InformationManager.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Vec3;

// A post with a board, and round it an area of `size` that shows `key`.
void signpost(engine::World& world, engine::Transform& parent, const char* name, Vec3 at, Vec3 size, const char* key) {
    engine::SceneObject& sign = world.createObject(name, &parent);
    sign.transform().setPosition(at);
    engine::SceneObject& post = world.createObject("Post", &sign.transform());
    // Boxes are placed by their centre: half of the 1.5 height is 0.75, so the post stands from
    // the ground up to the middle of the board.
    post.transform().setLocalPosition({0.0f, 0.75f, 0.0f});
    post.transform().setLocalScale({0.1f, 1.5f, 0.1f});
    paint(post, "box", Color(0.4f, 0.27f, 0.15f));
    engine::SceneObject& board = world.createObject("Board", &sign.transform());
    board.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    board.transform().setLocalScale({0.9f, 0.5f, 0.06f});
    paint(board, "box", Color(0.2f, 0.45f, 0.75f));
    auto& area = sign.addComponent<engine::BoxCollider>();
    area.isTrigger = true;
    area.size = size;
    // The centre is relative to the sign's origin on the ground. Half the height makes the area
    // start at ground level: a height of 2.5 gives a centre at 1.25.
    area.center = {0.0f, size.y * 0.5f, 0.0f};
    sign.addComponent<veradell::game::InformationManager>().key = key;
}

} // namespace

void addTownInformation(engine::World& world) {
    engine::Transform& signs = world.createObject("InformationSigns").transform();
    signpost(world, signs, "SchoolGateSign", {3.0f, 0.0f, 24.0f}, {4.0f, 2.5f, 2.5f}, "info_school_gate");
    signpost(world, signs, "PlazaSign", {-3.0f, 0.0f, 0.5f}, {3.0f, 2.5f, 2.0f}, "info_plaza");
    signpost(world, signs, "PoolSign", {26.0f, 0.0f, 6.0f}, {3.0f, 2.5f, 3.0f}, "info_pool");
}

} // namespace content
