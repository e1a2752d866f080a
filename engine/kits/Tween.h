#pragma once

#include "engine/kits/TweenHandle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <functional>

namespace engine {

class Component;
class Transform;

// Moves, turns and scales over time on the world's TweenSystem. Nothing
// changes when a tween is made: it reads its start values at its first
// update (after its delay), which comes at the animation moment of the same
// frame, in creation order. A zero duration applies the end value then.
// Tweens run on scaled time unless told otherwise, and end silently when
// their target is destroyed. Rotations take the short way round.
struct Tween {
    static TweenHandle moveTo(Transform& target, Vec3 position, float duration);
    static TweenHandle moveLocal(Transform& target, Vec3 localPosition, float duration);
    static TweenHandle rotateTo(Transform& target, Quat rotation, float duration);
    static TweenHandle rotateTo(Transform& target, Vec3 eulerDegrees, float duration);
    static TweenHandle rotateLocal(Transform& target, Quat localRotation, float duration);
    static TweenHandle rotateLocal(Transform& target, Vec3 localEulerDegrees, float duration);
    static TweenHandle scaleTo(Transform& target, Vec3 localScale, float duration);
    // A 2D position reached through a getter and a setter (a widget's anchored
    // position); the tween ends silently when owner is destroyed.
    static TweenHandle moveUi(Component& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                              float duration);
    // Calls onUpdate with the value going from `from` to `to`, on the current world.
    static TweenHandle value(float from, float to, float duration, std::function<void(float)> onUpdate);
};

} // namespace engine
