#pragma once

#include "engine/core/Component.h"
#include "engine/kits/Ease.h"
#include "engine/kits/TweenHandle.h"
#include "engine/math/Vec3.h"

namespace veradell::game {

// Makes its object pop in (grow from nothing) or slide in each time it is
// shown, through the tween facility.
class AnimationAppear : public engine::ComponentOf<AnimationAppear> {
public:
    enum class AnimationType { Scale = 0, MoveTo = 1 };
    enum class ComponentAnimationType { UI = 0, SceneObject = 1 };

    AnimationType animationType = AnimationType::Scale;
    ComponentAnimationType ComponentType = ComponentAnimationType::UI;
    engine::Ease easeType = engine::Ease::Linear;
    float timeAnimation = 0.5f;
    float delay = 0.0f;
    engine::Vec3 MoveFrom;
    engine::Vec3 MoveTo;
    bool IgnoreTimeScale = false; // runs on real time, also while the game is paused

    void PlayAnimation();

    void describe(engine::FieldWriter& out) const override;
    void onEnable() override;

private:
    engine::TweenHandle m_start; // the zero-length move to MoveFrom
    engine::TweenHandle m_tween;
};

} // namespace veradell::game
