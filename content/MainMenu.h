#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <functional>
#include <string>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class GameState;
class MenuGame;
} // namespace veradell::game

namespace content {

// What a focused menu widget is tinted with, so a pad or remote shows where it is.
inline const engine::Color kFocusColor{1.0f, 0.78f, 0.3f};

// A menu button: localised caption, focus tint.
engine::SceneObject& menuButton(engine::World& world, engine::SceneObject& parent, std::string name, std::string key,
                                engine::Vec2 position, std::function<void()> onClick);

// Makes `widget` the focused one whenever its panel opens.
void focusFirst(engine::SceneObject& widget);

// What the town gives its menu.
struct MainMenuSetup {
    veradell::game::GameState& hub;
    engine::SceneObject& cameraRig; // the in-game camera rig, inactive until play
    engine::SceneObject& trees;     // the root of the town's trees
};

// The main scene's menus: the main menu with its camera and music, the
// character creator, the first-play intro, the in-game panel with the clock
// and a pause button, the pause menu with places, settings and how-to, and
// the MenuGame that switches between them. The town starts in the main menu.
veradell::game::MenuGame& addMainMenu(engine::World& world, const MainMenuSetup& setup);

} // namespace content
