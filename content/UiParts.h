#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <functional>
#include <string>

namespace engine {
class World;
}

// Small builders for the widgets the scenes share. Positions are canvas units
// from the parent's centre, y up.
namespace content::ui {

engine::SceneObject& canvas(engine::World& world, std::string name, int sortingOrder = 0);
// A full-size image over its parent.
engine::SceneObject& panel(engine::World& world, engine::SceneObject& parent, std::string name, engine::Color color);
// A rectangle without a graphic, for grouping.
engine::SceneObject& area(engine::World& world, engine::SceneObject& parent, std::string name, engine::Vec2 position,
                          engine::Vec2 size);
// A text widget showing the localised text of `key`.
engine::SceneObject& label(engine::World& world, engine::SceneObject& parent, std::string name, std::string key,
                           engine::Vec2 position, engine::Vec2 size, int fontSize = 24);
// A text widget filled at run time.
engine::SceneObject& text(engine::World& world, engine::SceneObject& parent, std::string name, engine::Vec2 position,
                          engine::Vec2 size, int fontSize = 24);
// Gives the text widget on `object` the light colour that reads on dark panels.
engine::SceneObject& onDark(engine::SceneObject& object);
// A button whose child "Text" shows the localised text of `key`.
engine::SceneObject& button(engine::World& world, engine::SceneObject& parent, std::string name, std::string key,
                            engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick);

} // namespace content::ui
