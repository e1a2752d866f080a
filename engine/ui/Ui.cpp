/*
 * Static shortcuts that look up the current world on each call, so nothing here is cached across a
 * change of world.
 */
#include "engine/ui/Ui.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace engine {

UiSystem& Ui::system() { return World::current().system<UiSystem>(); }

UiFocus& Ui::focus() { return system().focus(); }

Vec2 Ui::screenSize() { return system().screenSize(); }

bool Ui::click(SceneObject& object) { return system().click(object); }

bool Ui::click(std::string_view absolutePath) {
    World& world = World::current();
    SceneObject* object = world.findPath(absolutePath);
    if (!object) {
        world.log().write(LogLevel::Error, "Cannot click " + std::string(absolutePath) + ": there is no such object");
        return false;
    }
    // The system comes from the same world the path was searched in, and it can still refuse the
    // object.
    return world.system<UiSystem>().click(*object);
}

} // namespace engine
