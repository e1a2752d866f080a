#pragma once

#include "engine/math/Vec2.h"

#include <string_view>

namespace engine {

class SceneObject;
class UiFocus;
class UiSystem;

// Facade over the current world's UI system.
struct Ui {
    static UiSystem& system();
    static UiFocus& focus();
    static Vec2 screenSize();
    static bool click(SceneObject& object);
    // "/Canvas/Panel/Play", inactive objects included; an unknown path is logged as an error.
    static bool click(std::string_view absolutePath);
};

} // namespace engine
