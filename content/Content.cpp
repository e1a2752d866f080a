#include "content/Content.h"

#include "engine/core/World.h"

namespace content {

void registerScenes(engine::World& world) {
    world.scenes().define("Empty", [](engine::World& w) { w.createObject("Main Camera").setTag("MainCamera"); });
}

std::string startScene() { return "Empty"; }

} // namespace content
