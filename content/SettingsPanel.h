#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class MenuGame;
}

namespace content {

// The settings panel "PanelSettings" under `canvas`: toggles for sun
// shadows, camera inversion, controller input, trees and people; sliders for
// quality, resolution, camera sensitivity, view distance and weather; a Back
// button. Its widgets call the menu's handlers and are listed in the menu's
// toogles, sliders and labelSliders.
engine::SceneObject& buildSettingsPanel(engine::World& world, engine::SceneObject& canvas,
                                        veradell::game::MenuGame& menu);

} // namespace content
