/*
 * Plays an entrance tween on its own object whenever the object is enabled: growth from zero to
 * full scale, or a slide between two points. PlayAnimation cancels the handles left by the
 * previous run, sets the start state, builds the tween for the chosen kind and stores it so that
 * the next run can cancel it in turn.
 */
#include "game/ui/AnimationAppear.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/Tween.h"
#include "engine/ui/RectTransform.h"

namespace veradell::game {

namespace {

const char* typeName(AnimationAppear::AnimationType type) {
    return type == AnimationAppear::AnimationType::Scale ? "Scale" : "MoveTo";
}

const char* componentName(AnimationAppear::ComponentAnimationType type) {
    return type == AnimationAppear::ComponentAnimationType::UI ? "UI" : "SceneObject";
}

} // namespace

void AnimationAppear::PlayAnimation() {
    // A replay starts over: what is left of the last run would fight it.
    m_start.cancel();
    m_tween.cancel();
    engine::Transform& place = transform();
    engine::TweenHandle tween;
    if (animationType == AnimationType::Scale) {
        // Zeroed here and not by the tween, so the object is already collapsed while a delay runs.
        // It grows to scale one, whatever scale it had before.
        place.setLocalScale(engine::Vec3::zero());
        tween = engine::Tween::scaleTo(place, engine::Vec3::one(), timeAnimation);
    } else if (animationType == AnimationType::MoveTo && ComponentType == ComponentAnimationType::SceneObject) {
        m_start = engine::Tween::moveTo(place, MoveFrom, 0.0f);
        tween = engine::Tween::moveTo(place, MoveTo, timeAnimation);
    } else if (animationType == AnimationType::MoveTo && ComponentType == ComponentAnimationType::UI) {
        // UI slides use only x and y of the two points; without a rect transform nothing plays.
        auto* rect = getComponent<engine::RectTransform>();
        if (!rect) return;
        rect->anchoredPosition = {MoveFrom.x, MoveFrom.y};
        tween = engine::Tween::moveUi(
            *rect, [rect] { return rect->anchoredPosition; }, [rect](engine::Vec2 at) { rect->anchoredPosition = at; },
            {MoveTo.x, MoveTo.y}, timeAnimation);
    } else {
        return;
    }
    // Applies to whichever tween was built above; the zero-length move in m_start gets neither
    // delay nor easing.
    tween.ease(easeType).delay(delay).ignoreTimeScale(IgnoreTimeScale);
    m_tween = tween;
}

void AnimationAppear::describe(engine::FieldWriter& out) const {
    out.text("animationType", typeName(animationType));
    out.text("ComponentType", componentName(ComponentType));
    out.integer("easeType", static_cast<int>(easeType));
    out.number("timeAnimation", timeAnimation);
    out.number("delay", delay);
    out.vector("MoveFrom", MoveFrom);
    out.vector("MoveTo", MoveTo);
    out.boolean("IgnoreTimeScale", IgnoreTimeScale);
}

void AnimationAppear::onEnable() { PlayAnimation(); }

} // namespace veradell::game
