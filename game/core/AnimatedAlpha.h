#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace veradell::game {

// Gives UI graphics the alpha that a float parameter of an animation
// controller holds (a curve of the playing state drives it), after the
// animation has advanced each frame: how a logo fades in and out.
class AnimatedAlpha : public engine::ComponentOf<AnimatedAlpha> {
public:
    engine::Ref<engine::AnimationController> animator;
    std::string parameter = "Alpha";
    std::vector<engine::Ref<engine::Graphic>> graphics;

    void onAfterFrame() override;
};

} // namespace veradell::game
