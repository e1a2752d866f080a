#pragma once

#include "engine/render/Light.h"
#include "engine/render/Screen.h"

#include <string>

namespace engine {
class Light;
class SceneObject;
class Text;
class World;
} // namespace engine

// What the settings screens share: their toggles' set-up, their labels and
// what a resolution level asks of the window.
namespace veradell::game::settings {

constexpr int kResolutionLevels = 6;

// "/" and each name from the scene root down to `object`.
std::string objectPath(const engine::SceneObject& object);

// Reads the int `pref` (default `defaultState`), switches the toggle at the
// absolute `path` on exactly when it is 1, without raising its event, and
// returns whether it is 1.
bool SetupToggleButton(const std::string& path, const std::string& pref, int defaultState);

// The window size of a resolution level 0..5; other levels leave the window's own.
engine::Resolution resolutionOf(int level);

// Points the key-driven label on `label`'s object at `key` and refreshes it.
void relabel(engine::Text* label, const std::string& key);

// Keeps the resolution level, labels it and asks the window for its size.
void applyResolution(int level, engine::Text* label);
// Keeps the shadow quality level and labels it; every quality change also
// turns off vertical sync and antialiasing and keeps the screen awake.
void keepShadowQuality(int level, engine::Text* label);

// A number as the settings labels write it: the shortest decimal that reads
// back as the same float ("5", "0.25").
std::string decimal(float value);

// value x 100 rounded to two decimals, halves to even: 0.5 writes "50".
std::string percent(float value);

// The sun: the sky system's light, else the scene's "Directional Light"; may be null.
engine::Light* sunLight(engine::World& world);
// The current world's sun casts these shadows, at this resolution; without a sun, nothing.
void setSunShadows(engine::LightShadows shadows);
void setSunResolution(engine::ShadowResolution resolution);

} // namespace veradell::game::settings
